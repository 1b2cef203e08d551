#pragma once
// The real window: shows the Console's visible page in an SDL2 window, crisp (whole-number
// scale factors, each screen pixel a block taller than wide), takes keystrokes from
// the keyboard and sounds the beep through the audio device (open only around a beep). Closing
// the window ends the run.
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
#include "console/presentation.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace tsbox {

struct WindowOptions {
    // Take every key while the window is focused, also the desktop's own shortcuts.
    bool grabKeyboard = false;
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
    void openAudio();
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
    bool pageChanged(const Console& console) const;
    void present(Console& console);
    // The window's own commands.
    void toggleFullScreen();
    void saveScreen(Console& console);
    void showInTitle(const std::string& message);
    // In full screen, the message of the title drawn beside the picture (placed in a space of
    // width x height device pixels with the picture at picture).
    void drawNoticeIfDue(int width, int height, const DeviceRect& picture);
    // Puts the plain title back once a message has been shown long enough; the milliseconds
    // until then, or -1 when no message is shown.
    int restoreTitleWhenDue();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool audioAvailable_ = false;
    std::uint32_t audioDevice_ = 0; // 0: closed
    std::uint64_t audioCloseTicks_ = 0;
    std::vector<std::int16_t> beepSamples_; // one beep and the pause after it

    bool shownAnything_ = false;
    std::uint64_t shownVersion_ = 0;
    int shownPage_ = -1;
    bool redrawDue_ = true;
    std::uint64_t lastPresentTicks_ = 0;
    std::uint64_t lastPumpTicks_ = 0;
    // SDL's key-down and text events, joined and read by the shared keyboard rules.
    SplitKeyInput keys_;
    std::uint64_t titleRestoreTicks_ = 0; // 0: the plain title is shown
    // The title's message as the full-screen notice shows it; empty while none is shown.
    std::string notice_;
    SDL_Texture* noticeTexture_ = nullptr;
    int noticeWidth_ = 0;
    int noticeHeight_ = 0;
    // Where F12 puts the pictures, found at the first F12.
    std::optional<std::filesystem::path> picturesFolder_;
};

} // namespace tsbox
