#pragma once
// How large the window shows the 720 x 348 screen: whole scale factors across and down, so every
// screen pixel is a solid block of window pixels, never blurred.
namespace tsbox {

// How many window pixels one screen pixel takes, across (x) and down (y).
struct ScaleFactors {
    int x = 1;
    int y = 1;
    friend constexpr bool operator==(ScaleFactors, ScaleFactors) = default;
};

// The factors for a picture that fits in width x height window pixels. Screen pixels were taller
// than wide on the monitors of the time: the largest picture whose pixel shape y/x lies between
// 4/3 and 5/3 wins (2 x 3, the shape of the first window, is 1.5). When no such pair fits, the
// largest x * y that fits, ties broken toward y/x = 1.5. Never below 1 x 1 (the picture is cropped
// then).
ScaleFactors chooseScale(int width, int height);

// A rectangle of the desktop, in its pixels.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Area&, const Area&) = default;
};

// The widths of the frame that the desktop puts around a window.
struct Frame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Where the first window's inside goes: at most 2 x 3, as large as the usable area (the desktop
// less its panels) allows with the frame around it, centred in that area.
Area firstWindowPlace(const Area& usable, const Frame& frame);

} // namespace tsbox
