#pragma once
// The Windows window: shows the Console's visible page in a window of its own, fitted sharp into
// whatever size the window has (a 32-bit device-independent bitmap of the window's size, drawn
// with StretchDIBits), takes keystrokes from the keyboard and plays the beep from memory.
// Messages are taken from the queue by the program's own loop, and keys are handed to the
// Console there, outside Windows' message dispatch: a run that ends (F10, Ctrl+C, the window
// closed) never unwinds through system code. The window procedure only draws and notes.
// Two keys belong to the window and never reach the program: F11 switches full screen on and
// off, F12 (and PrintScreen) saves the screen as a picture; the title tells for a few seconds
// where it went or why it could not be saved.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/frontend/key_rules.h"
#include "console/frontend/scale.h"
#include "console/frontend/shown_page.h"
#include "console/presentation.h"

namespace tsbox {

struct Win32WindowOptions {
    bool takeEveryKey = false; // --grab-keyboard: Alt+F4 reaches the program too
    ScaleRule scale = ScaleRule::kFit;
};

class Win32Window : public Presentation {
  public:
    // Opens and shows the window; empty (with the reason in error) when it cannot.
    static std::unique_ptr<Win32Window> open(HINSTANCE instance, const Win32WindowOptions& options,
                                             std::string& error);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void waitForInput(Console& console) override;
    void pollInput(Console& console) override;
    void beep() override;

  private:
    explicit Win32Window(const Win32WindowOptions& options) : options_(options) {}
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);

    // Takes every message waiting; true when a key went to the Console. Ends the run (EndRun)
    // once the window has been closed.
    bool pump(Console& console);
    // A message taken from the queue: keys go to the Console here; true when one did. dispatch
    // tells whether the window procedure (and the system behind it) gets the message too.
    bool take(const MSG& message, Console& console, bool& dispatch);
    // Acts on what keys mean; true when a keystroke went to the Console.
    bool act(const std::vector<KeyMeaning>& meanings, Console& console);
    bool pageChanged(const Console& console) const;
    // Draws what changed of the visible page into the bitmap and onto the window.
    void present(const Console& console);
    void resizeBitmap();
    void paint(HDC dc, const RECT* area);
    void toggleFullScreen();
    void saveScreen(const Console& console);
    void showInTitle(const std::string& message);
    void placeFirstWindow();

    Win32WindowOptions options_;
    HWND window_ = nullptr;
    const Console* console_ = nullptr; // while the program runs, for painting
    bool closed_ = false;

    // The window's picture: the client area's size, 32-bit pixels top-down.
    std::vector<std::uint32_t> bitmap_;
    int width_ = 0;
    int height_ = 0;
    DeviceRect picture_{};
    bool redrawAll_ = true;
    ShownPage shown_; // what of the screen the bitmap shows
    std::uint64_t lastPresentMs_ = 0;
    std::uint64_t lastPumpMs_ = 0;

    SplitKeyInput keys_; // joins WM_KEYDOWN and the WM_CHAR it causes
    bool fullScreen_ = false;
    WINDOWPLACEMENT placement_{};
    LONG_PTR savedStyle_ = 0;
    bool titleMessageShown_ = false;
    std::vector<std::uint8_t> beepSound_; // a WAVE file in memory
};

} // namespace tsbox
