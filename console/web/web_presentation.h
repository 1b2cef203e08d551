#pragma once
// The page: shows the Console's visible page on the canvas "#screen", amber on black like the
// window, fitted by the window's rule and fitted again when the page changes size; takes
// keystrokes from the canvas's keydown events (read by the shared keyboard rules); sounds the beep
// through the page. The program's wait for a key yields to the browser until a key comes (nothing
// runs in the meantime), and a busy program yields at least every few milliseconds, so the page
// stays alive and the user watches a curve grow. F11 and F12 are the page's own: full screen, and
// the screen saved as a picture.
#include <cstdint>
#include <string>
#include <vector>

#include "console/frontend/picture_name.h"
#include "console/frontend/scale.h"
#include "console/frontend/shown_page.h"
#include "console/presentation.h"
#include "console/web/web_keys.h"

namespace tsbox {

class Page;

class WebPresentation : public Presentation {
  public:
    // Takes the page's events from now on. One for the page's whole life.
    WebPresentation();
    WebPresentation(const WebPresentation&) = delete;
    WebPresentation& operator=(const WebPresentation&) = delete;

    // The Console of the run going on; none between runs.
    void consoleOpened(Console& console) override;
    void consoleClosed() override;

    void waitForInput(Console& console) override;
    void pollInput(Console& console) override;
    void beep() override;

    // Between runs: tells the page how the run ended, and waits until the user asks for a new
    // one (Enter, or the page's button).
    void runEnded(int status);
    void waitForNewRun();

    // The page's two commands, from their keys or their buttons.
    void toggleFullScreen();
    void saveScreen();

    // Takes a keydown event: true when the page takes it (and cancels the browser's own action).
    bool keyDown(const BrowserKey& event);
    // Scales the screen anew to the room the page gives it.
    void fit();

  private:
    void present(const Console& console);
    // Draws the changed part of the picture at its device size (the whole by default), while
    // it is not a whole-number scale of the screen.
    void presentDrawn(const Console& console, const ScreenRect& changed);
    // Gives the page the visible page's text grid (25 lines of 80 characters) when it changed.
    void showText(const Console& console);

    // The shared keyboard rules, with the page's choices.
    KeyRuleOptions keyRules_;
    Console* console_ = nullptr;
    bool fed_ = false;       // a keystroke arrived since the wait began
    double resumedAt_ = 0.0; // when the program last got the processor back, in ms
    // A busy program gives the browser the processor back after this long (ms), so that the
    // page stays responsive and shows the drawing as it grows.
    double sliceMs_ = 8.0;
    std::vector<std::uint32_t> rgba_; // the canvas's pixels, bytes R, G, B, A
    ShownPage shown_;
    PictureNames pictureNames_;
    std::string shownText_;
    // While the picture is drawn here at its device size: its place in the room, the room, and
    // the room's pixels (the picture on black). Else empty.
    DeviceRect drawn_;
    DeviceRect drawnSpace_;
    std::vector<std::uint32_t> drawnPixels_;
};

} // namespace tsbox
