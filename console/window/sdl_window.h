#pragma once
// The real window: shows the Console's visible page in an SDL2 window, crisp (whole-number
// scale factors, pixels taller than wide as on the screens of the time), takes keystrokes from
// the keyboard and sounds the beep through the audio device. Closing the window ends the run.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "console/keys.h"
#include "console/presentation.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct SDL_KeyboardEvent;

namespace tsbox {

class SdlWindow : public Presentation {
  public:
    // Opens the window (and the audio device, if there is one). Empty when no graphical display
    // can be had; SDL is shut down again then.
    static std::unique_ptr<SdlWindow> open();

    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void waitForInput(Console& console) override;
    void pollInput(Console& console) override;
    void beep() override;

  private:
    SdlWindow() = default;
    bool create();
    void openAudio();
    // Takes in one event; true when it fed a key to the Console.
    bool handle(const SDL_Event& event, Console& console);
    bool handleKeyDown(const SDL_KeyboardEvent& key, Console& console);
    bool handleText(const char* text, Console& console);
    bool flushKeypad(Console& console);
    std::optional<Key> mapKeyDown(const SDL_KeyboardEvent& key) const;
    bool pageChanged(const Console& console) const;
    void present(Console& console);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t audioDevice_ = 0;         // 0: no audio
    std::vector<std::int16_t> beepSamples_; // one beep and the pause after it

    bool shownAnything_ = false;
    std::uint64_t shownVersion_ = 0;
    int shownPage_ = -1;
    bool redrawDue_ = true;
    std::uint64_t lastPresentTicks_ = 0;
    std::uint64_t lastPumpTicks_ = 0;
    // The keystroke just taken from a key-down event owns the text event it causes.
    bool dropNextText_ = false;
    // A keypad digit or point waiting for its text event (the cursor key it is otherwise).
    std::optional<Key> pendingKeypad_;
    bool pendingKeypadPoint_ = false;
};

} // namespace tsbox
