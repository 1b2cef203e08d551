#include "console/window/sdl_window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <stdexcept>
#include <string>
#include <variant>

#include "console/console.h"
#include "console/frontend/printable.h"
#include "console/frontend/scale.h"
#include "console/page.h"
#include "console/window/notice.h"
#include "console/window/placement.h"
#include "console/window/screen_picture.h"
#include "console/window/sdl_keys.h"

namespace tsbox {
namespace {

constexpr const char* kTitle = "tsbox";
// The window's colours, as ARGB.
constexpr Uint32 argb(const std::array<std::uint8_t, 3>& rgb) {
    return 0xFF000000u | Uint32{rgb[0]} << 16 | Uint32{rgb[1]} << 8 | Uint32{rgb[2]};
}
constexpr Uint32 kLit = argb(kWindowColours.lit);
constexpr Uint32 kDark = argb(kWindowColours.dark);
// At most one present per display frame while the program is busy.
constexpr Uint64 kFrameMs = 16;
// How long the title tells where a picture went.
constexpr Uint64 kTitleMessageMs = 5000;
// The most characters of a message in the title.
constexpr std::size_t kTitleMessageMost = 100;

constexpr int kBeepRate = 48000;
constexpr int kBeepHz = 800;
constexpr int kBeepToneMs = 120;
constexpr int kBeepPauseMs = 40; // silence after the tone, so repeated beeps stay apart
constexpr int kBeepRampMs = 5;   // soft edges: no clicks
constexpr double kBeepAmplitude = 0.25;
// How long the sound device stays open after a beep, for the next one.
constexpr Uint64 kAudioLingerMs = 2000;

// The real displays SDL may use. Left to itself SDL falls back to an invisible off-screen
// "display" where there is none, and probing for Wayland without one prints to stderr; so only the
// systems the environment names are tried (SDL_VIDEODRIVER, when set, is obeyed as it stands).
bool chooseVideoDriver() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("SDL_VIDEODRIVER")) return true;
    std::string drivers;
    if (set("DISPLAY")) drivers = "x11";
    if (set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
}

// ALSA's library reports to stderr when there is no sound card. The beep is a nicety: where there
// is no device it stays silent, and says nothing. SDL loads the library itself; it is loaded here
// too (and kept) only to hand it a handler that drops the reports.
extern "C" void dropAlsaReport(const char*, int, const char*, int, const char*, ...) {}

void quietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (const auto setHandler =
            reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        setHandler(&dropAlsaReport);
    }
}

std::vector<std::int16_t> makeBeep() {
    const int tone = kBeepRate * kBeepToneMs / 1000;
    const int ramp = kBeepRate * kBeepRampMs / 1000;
    std::vector<std::int16_t> samples(tone + kBeepRate * kBeepPauseMs / 1000, 0);
    for (int i = 0; i < tone; ++i) {
        const int edge = std::min(i, tone - 1 - i);
        const double envelope =
            edge >= ramp ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge / ramp);
        const double wave = std::sin(2.0 * std::numbers::pi * kBeepHz * i / kBeepRate);
        samples[i] =
            static_cast<std::int16_t>(std::lround(32767.0 * kBeepAmplitude * envelope * wave));
    }
    return samples;
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options) {
    std::unique_ptr<SdlWindow> window(new SdlWindow);
    if (!window->create(options)) return nullptr; // the destructor shuts SDL down again
    window->openAudio();
    return window;
}

bool SdlWindow::create(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
    // A program that sits waiting for keys must not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SIGTERM, SIGINT and SIGHUP end the program at once, as the signal does (SDL would turn the
    // first two into a quiet close of the window), after removing a picture being written.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    endOnSignalsRemovingPictures();
    // The threads that SDL and the graphics and sound libraries start keep those signals held.
    EndingSignalsHeld held;
    if (!chooseVideoDriver() || SDL_Init(SDL_INIT_VIDEO) != 0) return false;

    // A first guess from the usable area alone; the window's frame is known once it is shown.
    SDL_Rect usable{0, 0, 2 * Page::kWidth, 3 * Page::kHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    const Area guess = firstWindowPlace({usable.x, usable.y, usable.w, usable.h}, Frame{});
    window_ = SDL_CreateWindow(kTitle, guess.x, guess.y, guess.width, guess.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    SDL_SetWindowMinimumSize(window_, Page::kWidth, Page::kHeight);

    // No vsync: a present must not hold the program up while it draws. (On a high-density
    // display the picture is fitted to the real pixels, so it stays crisp there too.)
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 Page::kWidth, Page::kHeight);
    if (!texture_) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    SDL_ShowWindow(window_);
    fitIntoUsableArea();
    // Only on request does the window take every key (Alt+Tab, Alt+F4 and the desktop's other
    // shortcuts too) while it is focused; SDL lets go while it is not.
    if (options.grabKeyboard) SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
    SDL_StartTextInput();
    return true;
}

// The first window and its frame fit in the desktop's usable area (beside its panels), centred.
// SDL knows the frame only once the window is shown.
void SdlWindow::fitIntoUsableArea() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0) {
        return;
    }
    // The frame's widths arrive as a property of the window, taken in with the events.
    SDL_PumpEvents();
    Frame frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
        0) {
        frame = Frame{}; // no frame, or none that SDL can tell
    }
    const Area place = firstWindowPlace({usable.x, usable.y, usable.w, usable.h}, frame);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width != place.width || height != place.height) {
        SDL_SetWindowSize(window_, place.width, place.height);
    }
    SDL_SetWindowPosition(window_, place.x, place.y);
}

void SdlWindow::openAudio() {
    EndingSignalsHeld held; // for the threads the sound starts
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audioAvailable_ = true;
    beepSamples_ = makeBeep();
}

bool SdlWindow::openAudioDevice() {
    EndingSignalsHeld held; // for the thread that feeds the device
    SDL_AudioSpec want{};
    want.freq = kBeepRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    // Queued, not called back; SDL converts to whatever the device takes.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audioDevice_ == 0) {
        // No sound device: the beep stays silent, and is not tried again.
        audioAvailable_ = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(audioDevice_, 0);
    return true;
}

int SdlWindow::closeAudioWhenSilent() {
    if (audioDevice_ == 0) return -1;
    const Uint64 now = SDL_GetTicks64();
    if (now < audioCloseTicks_) return static_cast<int>(audioCloseTicks_ - now);
    if (SDL_GetQueuedAudioSize(audioDevice_) > 0) return kBeepToneMs;
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
    return -1;
}

SdlWindow::~SdlWindow() {
    if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
    if (noticeTexture_) SDL_DestroyTexture(noticeTexture_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::beep() {
    // The sound device is opened for the beep and let go again once it has been silent a while:
    // an open device keeps SDL feeding it silence, which costs processor time while the program
    // waits.
    if (!audioAvailable_ || (audioDevice_ == 0 && !openAudioDevice())) return;
    audioCloseTicks_ = SDL_GetTicks64() + kAudioLingerMs;
    const Uint32 bytes = static_cast<Uint32>(beepSamples_.size() * sizeof(std::int16_t));
    // A held key beeps at the repeat rate; never let more than one beep wait.
    if (SDL_GetQueuedAudioSize(audioDevice_) >= bytes) return;
    SDL_QueueAudio(audioDevice_, beepSamples_.data(), bytes);
}

int SdlWindow::runTimers() {
    const int title = restoreTitleWhenDue();
    const int audio = closeAudioWhenSilent();
    if (title < 0) return audio;
    return audio < 0 ? title : std::min(title, audio);
}

void SdlWindow::pollInput(Console& console) {
    const Uint64 now = SDL_GetTicks64();
    // Called very often while the program draws: look at the event queue once a millisecond.
    if (now != lastPumpTicks_) {
        lastPumpTicks_ = now;
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, console);
        act(keys_.flush(), console);
    }
    if ((redrawDue_ || pageChanged(console)) && now - lastPresentTicks_ >= kFrameMs) {
        present(console);
    }
    if (titleRestoreTicks_ != 0 || audioDevice_ != 0) runTimers();
}

void SdlWindow::waitForInput(Console& console) {
    for (;;) {
        // Nothing to do but wait, without a timer, unless a message in the title is to go or the
        // sound device to be let go. (A message that goes is drawn away first.)
        const int timerMs = runTimers();
        if (redrawDue_ || pageChanged(console)) present(console);
        SDL_Event event;
        if (timerMs >= 0) {
            if (!SDL_WaitEventTimeout(&event, timerMs)) continue;
        } else if (!SDL_WaitEvent(&event)) {
            throw std::runtime_error(std::string("waiting for events: ") + SDL_GetError());
        }
        bool fed = handle(event, console);
        while (SDL_PollEvent(&event)) fed = handle(event, console) || fed;
        fed = act(keys_.flush(), console) || fed;
        lastPumpTicks_ = SDL_GetTicks64();
        if (fed) return;
    }
}

bool SdlWindow::handle(const SDL_Event& event, Console& console) {
    switch (event.type) {
    case SDL_KEYDOWN:
        return act(keys_.keyDown(sdlKeyEvent(event.key)), console);
    case SDL_TEXTINPUT:
        return act(keys_.text(event.text.text), console);
    default:
        break;
    }
    // A key waiting for its text got none: a keypad digit with Num Lock off is a cursor key.
    const bool fed = act(keys_.flush(), console);
    switch (event.type) {
    case SDL_QUIT:
        throw EndRun{0};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            throw EndRun{0};
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            redrawDue_ = true;
            break;
        default:
            break;
        }
        return fed;
    case SDL_RENDER_TARGETS_RESET:
        shownAnything_ = false; // the texture may have lost its contents
        redrawDue_ = true;
        return fed;
    default:
        return fed;
    }
}

bool SdlWindow::act(const std::vector<KeyMeaning>& meanings, Console& console) {
    bool fed = false;
    for (const KeyMeaning& m : meanings) {
        switch (m.kind) {
        case KeyMeaning::Kind::kKeystroke:
            console.keyDown(m.key);
            fed = true;
            break;
        case KeyMeaning::Kind::kCommand:
            if (m.command == FrontEndCommand::kFullScreen) toggleFullScreen();
            if (m.command == FrontEndCommand::kSaveScreen) saveScreen(console);
            break;
        default:
            break;
        }
    }
    return fed;
}

bool SdlWindow::pageChanged(const Console& console) const {
    return !shownAnything_ || console.visibleVersion() != shownVersion_ ||
           console.visiblePage() != shownPage_;
}

void SdlWindow::present(Console& console) {
    if (pageChanged(console)) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
            const std::uint8_t* src = console.page(console.visiblePage()).pixelData();
            for (int y = 0; y < Page::kHeight; ++y) {
                auto* row =
                    reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
                for (int x = 0; x < Page::kWidth; ++x) row[x] = *src++ ? kLit : kDark;
            }
            SDL_UnlockTexture(texture_);
            shownAnything_ = true;
            shownVersion_ = console.visibleVersion();
            shownPage_ = console.visiblePage();
        }
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const ScaleFactors f = fitScale(width, height);
    const SDL_Rect picture{(width - f.x * Page::kWidth) / 2, (height - f.y * Page::kHeight) / 2,
                           f.x * Page::kWidth, f.y * Page::kHeight};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    drawNoticeIfDue(width, height, DeviceRect{picture.x, picture.y, picture.w, picture.h});
    SDL_RenderPresent(renderer_);
    redrawDue_ = false;
    lastPresentTicks_ = SDL_GetTicks64();
}

void SdlWindow::drawNoticeIfDue(int width, int height, const DeviceRect& picture) {
    // Only in full screen, where the title is not seen.
    if (notice_.empty() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) return;
    NoticeLayout layout = placeNotice(width, height, picture, notice_.size());
    if (layout.box.empty()) return;
    const SDL_Rect box{layout.box.x, layout.box.y, layout.box.width, layout.box.height};
    if (noticeTexture_ == nullptr || noticeWidth_ < box.w || noticeHeight_ < box.h) {
        if (noticeTexture_ != nullptr) SDL_DestroyTexture(noticeTexture_);
        noticeWidth_ = std::max(box.w, noticeWidth_);
        noticeHeight_ = std::max(box.h, noticeHeight_);
        noticeTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              noticeWidth_, noticeHeight_);
        if (noticeTexture_ == nullptr) return;
    }
    const SDL_Rect part{0, 0, box.w, box.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(noticeTexture_, &part, &pixels, &pitch) != 0) return;
    layout.box.x = 0;
    layout.box.y = 0;
    drawNotice(PixelBuffer{static_cast<std::uint32_t*>(pixels), box.w, box.h,
                           pitch / static_cast<int>(sizeof(std::uint32_t))},
               layout, notice_, DeviceColours{kDark, kLit});
    SDL_UnlockTexture(noticeTexture_);
    SDL_RenderCopy(renderer_, noticeTexture_, &part, &box);
}

void SdlWindow::toggleFullScreen() {
    // Full screen on the desktop's own mode: the picture is fitted to it like any window size.
    // (The desktop may have changed it too: ask the window.)
    const bool fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window_, fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        showInTitle(std::string("full screen is not available: ") + SDL_GetError());
        return;
    }
    redrawDue_ = true;
}

void SdlWindow::saveScreen(Console& console) {
    // The picture is what the window shows at this moment.
    if (pageChanged(console)) present(console);
    const auto env = [](const char* name) -> const char* { return std::getenv(name); };
    if (!picturesFolder_) picturesFolder_ = picturesFolder(env);
    const auto result = saveScreenPicture(console.page(console.visiblePage()), *picturesFolder_,
                                          std::time(nullptr));
    if (const auto* saved = std::get_if<PictureSaved>(&result)) {
        showInTitle("saved " + displayPath(saved->path, homeFolder(env)));
    } else {
        showInTitle("screen not saved: " + std::get<PictureNotSaved>(result).reason);
    }
}

void SdlWindow::showInTitle(const std::string& message) {
    // Harmless and valid UTF-8 whatever the folder's name holds (SDL sets _NET_WM_NAME, what
    // desktops show, only from valid UTF-8), and short enough for a title bar: a long path
    // gives up its middle, never the reason at its end.
    const std::string shown = printableShortened(message, kTitleMessageMost);
    SDL_SetWindowTitle(window_, (std::string(kTitle) + ": " + shown).c_str());
    // The same message beside the picture while the window is full screen.
    notice_ = noticeText(message);
    redrawDue_ = true;
    titleRestoreTicks_ = SDL_GetTicks64() + kTitleMessageMs;
}

int SdlWindow::restoreTitleWhenDue() {
    if (titleRestoreTicks_ == 0) return -1;
    const Uint64 now = SDL_GetTicks64();
    if (now < titleRestoreTicks_) return static_cast<int>(titleRestoreTicks_ - now);
    SDL_SetWindowTitle(window_, kTitle);
    titleRestoreTicks_ = 0;
    notice_.clear();
    redrawDue_ = true;
    return -1;
}

} // namespace tsbox
