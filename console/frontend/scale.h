#pragma once
// How the 720 x 348 screen is shown on a display: where the picture goes in the space a front end
// has (a window, a canvas, a monitor) and how its pixels are made from the page's.
//
// The screen is drawn for pixels one and a half times as tall as wide: the whole picture has the
// shape of 720 x 522 (1440 x 1044 at 2 x 3). fitPicture gives the largest picture of that shape
// that fits the space, centred; never cropped, never distorted. scalePage fills it: in whole
// blocks of device pixels with at most one blended device row and column between neighbouring
// screen pixels where a screen pixel is at least one device pixel, each device pixel the average
// of the screen it covers (so thin lines fade rather than vanish) where it is less. A picture that
// is a whole-number scale (2 x 3, 4 x 6, ...) is drawn in whole device pixels.
//
// The whole-pixels rule (--whole-pixels, and the page's setting) keeps to whole-number scale
// factors only: fitScale's, never below 1 x 1 (the picture is cropped then).
#include <array>
#include <cstdint>

#include "console/page.h"

namespace tsbox {

// --- The whole-pixels rule -------------------------------------------------------------------
// Whole factors across and down, every screen pixel a crisp block of display pixels. The
// preferred shapes are those whose height:width (y/x) lies between 4/3 and 5/3, the largest
// picture among them. Where no such pair fits, the largest picture that fits, its shape as close
// to 3:2 as can be. Never below 1 x 1.

// How many display pixels one screen pixel takes, across and down.
struct ScaleFactors {
    int x = 1;
    int y = 1;
    friend constexpr bool operator==(ScaleFactors, ScaleFactors) = default;
};

// A pixel shape between 4:3 and 5:3, tall to wide.
constexpr bool hasPreferredShape(ScaleFactors f) {
    return 3 * f.y >= 4 * f.x && 3 * f.y <= 5 * f.x;
}

// The factors for a display area of width x height display pixels.
ScaleFactors fitScale(int width, int height);

// --- Where the picture goes ------------------------------------------------------------------

// The shape every picture keeps under the fitting rule: 720 x 522, width to height 40 : 29.
inline constexpr int kPictureShapeWidth = 40;
inline constexpr int kPictureShapeHeight = 29;

enum class ScaleRule {
    kFit,         // the largest picture of the screen's shape, sharp
    kWholePixels, // whole-number factors only (fitScale)
};

// A rectangle in device pixels (x, y its top left corner).
struct DeviceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

// The picture's place in a space of width x height device pixels, centred (left and top getting
// the smaller half of an odd margin). Under kFit it always lies inside the space (empty for an
// empty space); under kWholePixels it is cropped, centred, in a space smaller than 720 x 348.
DeviceRect fitPicture(int width, int height, ScaleRule rule = ScaleRule::kFit);

// The parts of the space outside the picture, top, bottom, left and right (the left and right
// ones beside the picture only); empty rectangles where the picture reaches the edge. The margins
// are the front ends' to fill (black) and to write notices into; scalePage never touches them.
std::array<DeviceRect, 4> pictureMargins(int width, int height, const DeviceRect& picture);

// --- Drawing the picture ---------------------------------------------------------------------

// A rectangle of screen pixels, x 0 ... 719, y 0 ... 347.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = Page::kWidth;
    int height = Page::kHeight;
    bool empty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// A device-size buffer of 32-bit pixels: width x height, stride pixels from one row to the next.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// The two colours as the device stores them (any layout of four 8-bit channels: ARGB, RGBA in
// memory, ...). Blended pixels mix the two channel by channel, in 255 steps.
struct DeviceColours {
    std::uint32_t dark = 0;
    std::uint32_t lit = 0;
};

// The device pixels of the picture that show something of the screen rectangle: the ones that
// change when those screen pixels change (blended edges included), clipped to the picture and to
// a width x height space.
DeviceRect devicePixelsOf(const DeviceRect& picture, const ScreenRect& changed, int width,
                          int height);

// Draws the page into the picture's place in the buffer, only the device pixels that show the
// changed screen rectangle (the whole picture by default); returns those device pixels (what to
// send to the display). Parts of the picture outside the buffer are left out.
DeviceRect scalePage(const Page& page, const DeviceRect& picture, const PixelBuffer& target,
                     const DeviceColours& colours, const ScreenRect& changed = ScreenRect{});

// Fills a rectangle of the buffer (clipped to it) with one pixel value.
void fillRect(const PixelBuffer& target, const DeviceRect& rect, std::uint32_t value);

} // namespace tsbox
