#pragma once
// Where the first window goes: inside the desktop's usable area with the frame around it.
#include "console/frontend/scale.h"

namespace tsbox {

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
