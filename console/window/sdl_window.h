#pragma once
// The real window: shows the Console's visible page in an SDL2 window, the largest picture of the
// screen's shape that fits, sharp (or whole-number scale factors only, on request), takes
// keystrokes from the keyboard and sounds the beep through the audio device (started at the
// first beep, open only around a beep). Closing the window ends the run.
// The picture is drawn into the window's own surface where the desktop gives one (on X11 a
// shared-memory image: no OpenGL), only the pixels that changed, and sent as that rectangle;
// elsewhere through a renderer, the same pixels in a texture the size of the window.
// Two keys belong to the window and never reach the program: F11 switches full screen on and
// off, F12 (and PrintScreen) saves the screen as a picture. The window's title tells, for a few
// seconds, where the picture went or why it could not be saved.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/frontend/key_rules.h"
#include "console/frontend/scale.h"
#include "console/frontend/shown_page.h"
#include "console/presentation.h"
#include "console/window/placement.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace tsbox {

struct WindowOptions {
    // Take every key while the window is focused, also the desktop's own shortcuts.
    bool grabKeyboard = false;
    // Whole-number scale factors only, every screen pixel a block of whole device pixels.
    bool wholePixels = false;
};

class SdlWindow : public Presentation {
  public:
    // Opens the window (and makes ready the sound, if there is any). Empty when no graphical
    // display can be had; SDL is shut down again then.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options = {});

    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void waitForInput(Console& console) override;
    void pollInput(Console& console) override;
    void beep() override;

  private:
    SdlWindow() = default;
    bool create(const WindowOptions& options);
    void fitIntoUsableArea();
    void setMinimumSize();
    bool makeRenderer();
    bool openAudioDevice();
    // Closes the sound device once it has been silent a while; the milliseconds until then, or
    // -1 when it is closed.
    int closeAudioWhenSilent();
    // The window's timers (the title, the sound device): the milliseconds until the next is due,
    // or -1 when none is running.
    int runTimers();
    // Takes in one event; true when it fed a key to the Console.
    bool handle(const SDL_Event& event, Console& console);
    // Acts on what keys mean: keystrokes go to the Console, commands are the window's own; true
    // when a keystroke was fed.
    bool act(const std::vector<KeyMeaning>& meanings, Console& console);
    void present(Console& console);
    // Makes the device pixels ready for the window's present size: its surface, or the
    // renderer's texture with pixels of its own. True when they are new and all is to be drawn;
    // false also when there is nothing to draw into (a window of no size).
    bool prepareCanvas();
    // The margins, the picture, everything, sent whole.
    void drawAll(const Console& console);
    // What lies beside the picture (never on the page): black.
    void drawMargins();
    // Sends device pixels to the display (the whole canvas for an empty rectangle).
    void send(const DeviceRect& rect);
    // The window's own commands.
    void toggleFullScreen();
    void placeWindowed();
    // Back from full screen, puts the window again where it was when something else moved it.
    void keepWindowedPlace();
    void saveScreen(Console& console);
    void showInTitle(const std::string& message);
    // In full screen, the title's message drawn into the window's pixels beside the picture.
    void drawNoticeIfDue();
    // Puts the plain title back once a message has been shown long enough; the milliseconds
    // until then, or -1 when no message is shown.
    int restoreTitleWhenDue();

    SDL_Window* window_ = nullptr;
    ScaleRule rule_ = ScaleRule::kFit;
    // The window's surface (SDL's own), and where its pixels are not four 8-bit channels a
    // 32-bit copy drawn into first.
    SDL_Surface* surface_ = nullptr;
    SDL_Surface* shadow_ = nullptr;
    // Where the desktop gives no surface.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<std::uint32_t> texturePixels_;
    // The device pixels drawn into, the picture's place in them and the colours in their format.
    PixelBuffer canvas_;
    DeviceRect picture_;
    DeviceColours colours_;
    bool canvasStale_ = true; // the window changed size: everything anew
    bool resendDue_ = false;  // the display lost what it showed (exposed): send it again
    // What the picture shows now: the visible page as last drawn.
    ShownPage shown_;
    bool wasMaximised_ = false; // before full screen
    Area windowedPlace_;        // before full screen
    std::uint64_t keepWindowedUntil_ = 0;

    bool audioAvailable_ = true; // until starting the sound fails
    bool audioStarted_ = false;
    std::uint32_t audioDevice_ = 0; // 0: closed
    std::uint64_t audioCloseTicks_ = 0;
    std::vector<std::int16_t> beepSamples_; // one beep and the pause after it

    bool redrawDue_ = true; // something to draw or send even if the page is as it was
    std::uint64_t lastPresentTicks_ = 0;
    std::uint64_t lastPumpTicks_ = 0;
    // SDL's key-down and text events, joined and read by the shared keyboard rules.
    SplitKeyInput keys_;
    std::uint64_t titleRestoreTicks_ = 0; // 0: the plain title is shown
    // The title's message as the full-screen notice shows it; empty while none is shown.
    std::string notice_;
    DeviceRect noticeBox_;         // where it is drawn; empty for nowhere
    bool noticeRedrawDue_ = false; // shown or gone since the window was last drawn whole
    // Where F12 puts the pictures, found at the first F12.
    std::optional<std::filesystem::path> picturesFolder_;
};

} // namespace tsbox
