#pragma once
// What changed on the screen since a front end last showed it: the Console's version and visible
// page say whether anything may have, a copy of the pixels last shown says which. A front end
// redraws only that rectangle (scalePage, console/frontend/scale.h), then records it as shown.
#include <cstdint>
#include <vector>

#include "console/frontend/scale.h"

namespace tsbox {

class Console;
class Page;

class ShownPage {
  public:
    ShownPage();

    // Whether the visible page may differ from what was shown: nothing was shown yet (or it was
    // lost), the Console's visible version grew, or another page is visible.
    bool due(const Console& console) const;
    // The pixels of the page that differ from what was shown, as one rectangle: the whole screen
    // when nothing was shown, an empty rectangle when nothing differs.
    ScreenRect changed(const Page& page) const;
    // The rectangle of the console's visible page now shows (the whole screen by default), and
    // the version and page shown with it.
    void record(const Console& console, const ScreenRect& shown = ScreenRect{});
    // What was shown is lost (a display that lost its contents, a new run): all is due again.
    void forget() { shownAnything_ = false; }

  private:
    std::vector<std::uint8_t> pixels_; // the pixels last shown, 0 or 1, row by row
    bool shownAnything_ = false;
    std::uint64_t version_ = 0;
    int page_ = -1;
};

} // namespace tsbox
