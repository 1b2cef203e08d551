#include "console/web/web_presentation.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/frontend/colours.h"
#include "console/frontend/scale.h"
#include "console/frontend/snapshot.h"
#include "console/page.h"

namespace tsbox {

namespace {

// The screen's colours in the canvas's image data: bytes R, G, B, A, read as little-endian
// 32-bit pixels (wasm).
constexpr DeviceColours kCanvasColours = deviceColours(kScreenColours, 0, 8, 16);
// The canvas holds the screen's pixels one for one.
constexpr DeviceRect kCanvasPicture{0, 0, Page::kWidth, Page::kHeight};

constexpr const char* kCanvas = "#screen";
constexpr const char* kRoom = "#room"; // the room the picture is fitted into

// clang-format off
// The page's side (console/web/page.js).
EM_ASYNC_JS(void, jsWaitForKey, (), { await TsboxPage.waitForKey(); });
EM_ASYNC_JS(void, jsYield, (), { await TsboxPage.yieldToBrowser(); });
EM_ASYNC_JS(void, jsWaitForNewRun, (), { await TsboxPage.waitForNewRun(); });
EM_JS(void, jsKeyTaken, (), { TsboxPage.keyTaken(); });
EM_JS(double, jsSliceMs, (), { return TsboxPage.sliceMs; });
EM_JS(void, jsPresent, (const std::uint8_t* rgba, int width, int height),
      { TsboxPage.present(rgba, width, height); });
EM_JS(void, jsShowText, (const char* text, int length),
      { TsboxPage.showText(UTF8ToString(text, length)); });
EM_JS(void, jsBeep, (), { TsboxPage.beep(); });
EM_JS(void, jsFitted, (int drawn, int x, int y, int roomWidth, int roomHeight),
      { TsboxPage.fitted(drawn, x, y, roomWidth, roomHeight); });
EM_JS(void, jsPresentDrawn,
      (const std::uint32_t* rgba, int width, int height, int x, int y, int w, int h),
      { TsboxPage.presentDrawn(rgba, width, height, x, y, w, h); });
EM_JS(int, jsWholePixels, (), { return TsboxPage.wholePixels() ? 1 : 0; });
EM_JS(void, jsRunEnded, (int status), { TsboxPage.runEnded(status); });
EM_JS(void, jsRequestNewRun, (), { TsboxPage.requestNewRun(); });
EM_JS(void, jsToggleFullScreen, (), { TsboxPage.toggleFullScreen(); });
EM_JS(void, jsSaveScreen, (const char* name, const unsigned char* png, int size), {
    TsboxPage.saveScreen(UTF8ToString(name), HEAPU8.slice(png, png + size));
});
EM_JS(void, jsLeaveFocus, (), { TsboxPage.leaveScreen(); });
// clang-format on

WebPresentation* thePage = nullptr;

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
    const BrowserKey event{e->key,         e->code,         e->shiftKey != 0, e->ctrlKey != 0,
                           e->altKey != 0, e->metaKey != 0, e->repeat != 0};
    return static_cast<WebPresentation*>(self)->keyDown(event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebPresentation*>(self)->fit();
    return EM_FALSE;
}

EM_BOOL onFullScreenChange(int, const EmscriptenFullscreenChangeEvent*, void* self) {
    static_cast<WebPresentation*>(self)->fit();
    return EM_FALSE;
}

} // namespace

WebPresentation::WebPresentation()
    : rgba_(static_cast<std::size_t>(Page::kWidth) * Page::kHeight, kCanvasColours.dark) {
    thePage = this;
    // Ctrl+M leaves the screen for the rest of the page: the program has no use for it, and
    // browsers let a page have it (Tab is an entry-line key, the program's).
    KeyModifiers ctrl;
    ctrl.ctrl = true;
    keyRules_.leaveFocus = KeyChord{NeutralKey::kTyping, ctrl, U'm'};
    emscripten_set_keydown_callback(kCanvas, this, EM_TRUE, onKeyDown);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                             onFullScreenChange);
    fit();
    sliceMs_ = jsSliceMs();
    resumedAt_ = emscripten_get_now();
}

void WebPresentation::consoleOpened(Console& console) {
    console_ = &console;
    shown_.forget();
}

void WebPresentation::consoleClosed() {
    console_ = nullptr;
}

void WebPresentation::fit() {
    double width = 0.0;
    double height = 0.0;
    emscripten_get_element_css_size(kRoom, &width, &height);
    const double ratio = emscripten_get_device_pixel_ratio();
    // Counted in device pixels, the display's real ones.
    const int spaceWidth = static_cast<int>(std::floor(width * ratio));
    const int spaceHeight = static_cast<int>(std::floor(height * ratio));
    const DeviceRect picture = fitPicture(
        spaceWidth, spaceHeight, jsWholePixels() != 0 ? ScaleRule::kWholePixels : ScaleRule::kFit);
    emscripten_set_element_css_size(kCanvas, picture.width / ratio, picture.height / ratio);
    // A whole-number scale is the screen's canvas scaled by the browser in whole blocks of
    // device pixels. Any other is drawn here at its device size, sharp (at most one blended
    // device row and column between screen pixels) from a scale of 1 up and averaged below it,
    // over the screen's canvas: the browser's own scaling would give screen pixels of uneven
    // widths, or lose thin lines. That canvas covers the whole room, so that its edges lie on
    // whole CSS pixels where the picture's may not (a browser snaps a box to them, and would
    // stretch a picture of an odd number of device pixels at a device scale of 2 by one).
    const bool whole = picture.width % Page::kWidth == 0 && picture.height % Page::kHeight == 0;
    const bool drawn = !whole && !picture.empty();
    drawn_ = drawn ? picture : DeviceRect{};
    drawnSpace_ = drawn ? DeviceRect{0, 0, spaceWidth, spaceHeight} : DeviceRect{};
    drawnPixels_.assign(drawn ? static_cast<std::size_t>(spaceWidth) * spaceHeight : 0,
                        kCanvasColours.dark);
    drawnPixels_.shrink_to_fit(); // a room of 4K device pixels takes 30 MB: given back
    jsFitted(drawn ? 1 : 0, picture.x, picture.y, spaceWidth, spaceHeight);
    if (drawn && console_ != nullptr) presentDrawn(*console_, ScreenRect{});
}

bool WebPresentation::keyDown(const BrowserKey& event) {
    const KeyMeaning k = meaningOf(browserKeyEvent(event), keyRules_);
    switch (k.kind) {
    case KeyMeaning::Kind::kLeftToSystem:
        return false;
    case KeyMeaning::Kind::kNothing:
    case KeyMeaning::Kind::kTypesText: // never: the browser tells the character with the key
        return true;
    case KeyMeaning::Kind::kCommand:
        switch (k.command) {
        case FrontEndCommand::kFullScreen:
            toggleFullScreen();
            break;
        case FrontEndCommand::kSaveScreen:
            saveScreen();
            break;
        case FrontEndCommand::kLeaveFocus:
            jsLeaveFocus(); // the keyboard goes to the rest of the page
            break;
        }
        return true;
    case KeyMeaning::Kind::kKeystroke:
        break;
    }
    if (console_ == nullptr) {
        // Between runs Enter starts a new one; other keys are left to the browser.
        if (k.key == Key::character(code::kEnter)) {
            jsRequestNewRun();
            return true;
        }
        return false;
    }
    // Armed function keys are captured here, at the moment they go down, whatever the program
    // is doing; the rest waits in the type-ahead.
    console_->keyDown(k.key);
    fed_ = true;
    jsKeyTaken();
    return true;
}

void WebPresentation::waitForInput(Console& console) {
    present(console);
    showText(console);
    fed_ = false;
    // The wait resumes (in a later turn of the browser's loop) once a keystroke came in; every
    // keystroke of one burst of events is in the type-ahead by then.
    while (!fed_) jsWaitForKey();
    resumedAt_ = emscripten_get_now();
}

void WebPresentation::pollInput(Console& console) {
    if (emscripten_get_now() - resumedAt_ < sliceMs_) return;
    present(console);
    showText(console);
    // Events that came meanwhile (keys among them) are taken in while the program is away.
    jsYield();
    resumedAt_ = emscripten_get_now();
}

void WebPresentation::beep() {
    jsBeep();
}

void WebPresentation::runEnded(int status) {
    shownText_.clear();
    jsRunEnded(status);
}

void WebPresentation::waitForNewRun() {
    jsWaitForNewRun();
    resumedAt_ = emscripten_get_now();
}

void WebPresentation::toggleFullScreen() {
    jsToggleFullScreen();
}

void WebPresentation::saveScreen() {
    // Between runs the screen is dark: a blank page.
    static const Page kDarkScreen;
    const Page* page = &kDarkScreen;
    if (console_ != nullptr) {
        present(*console_);
        showText(*console_);
        page = &console_->page(console_->visiblePage());
    }
    const std::string name = pictureNames_.next(std::time(nullptr));
    if (name.empty()) {
        jsSaveScreen("", nullptr, 0);
        return;
    }
    const std::vector<unsigned char> png = pagePng(*page, kScreenColours);
    jsSaveScreen(name.c_str(), png.data(), static_cast<int>(png.size()));
}

void WebPresentation::present(const Console& console) {
    if (!shown_.due(console)) return;
    // Only the pixels that changed are encoded again; the canvas takes the whole frame.
    const Page& page = console.page(console.visiblePage());
    const ScreenRect changed = shown_.changed(page);
    if (!changed.empty()) {
        scalePage(page, kCanvasPicture,
                  PixelBuffer{rgba_.data(), Page::kWidth, Page::kHeight, Page::kWidth},
                  kCanvasColours, changed);
    }
    // The picture drawn here first: the screen's canvas marks the first frame shown.
    if (!drawn_.empty() && !changed.empty()) presentDrawn(console, changed);
    jsPresent(reinterpret_cast<const std::uint8_t*>(rgba_.data()), Page::kWidth, Page::kHeight);
    shown_.record(console, changed);
}

void WebPresentation::presentDrawn(const Console& console, const ScreenRect& changed) {
    const PixelBuffer target{drawnPixels_.data(), drawnSpace_.width, drawnSpace_.height,
                             drawnSpace_.width};
    const DeviceRect out =
        scalePage(console.page(console.visiblePage()), drawn_, target, kCanvasColours, changed);
    if (out.empty()) return;
    jsPresentDrawn(drawnPixels_.data(), target.width, target.height, out.x, out.y, out.width,
                   out.height);
}

void WebPresentation::showText(const Console& console) {
    std::string text = pageText(console.page(console.visiblePage()));
    if (text == shownText_) return;
    shownText_ = std::move(text);
    jsShowText(shownText_.data(), static_cast<int>(shownText_.size()));
}

} // namespace tsbox

// The page's buttons.
extern "C" {
EMSCRIPTEN_KEEPALIVE void tsbox_toggle_full_screen() {
    if (tsbox::thePage != nullptr) tsbox::thePage->toggleFullScreen();
}
EMSCRIPTEN_KEEPALIVE void tsbox_save_screen() {
    if (tsbox::thePage != nullptr) tsbox::thePage->saveScreen();
}
}
