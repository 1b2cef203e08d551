#pragma once
// Where the first window goes: inside the desktop's usable area with the frame around it; and how
// small the window may become.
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

// The smallest inside of the window: the picture with every screen pixel at least one device
// pixel each way (720 x 522 in the screen's shape; 720 x 348 at 1 x 1 with whole pixels).
Area minimumWindowSize(ScaleRule rule);

// Where the first window's inside goes: the picture at most 2 x 3 (1440 x 1044), as large as the
// usable area (the desktop less its panels) allows with the frame around it, centred in that area;
// the window exactly the picture. Never below the minimum size: where even that does not fit, the
// frame's top left corner stays inside the area.
Area firstWindowPlace(const Area& usable, const Frame& frame, ScaleRule rule = ScaleRule::kFit);

} // namespace tsbox
