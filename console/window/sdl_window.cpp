#include "console/window/sdl_window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "console/page.h"
#include "console/scale.h"

namespace tsbox {
namespace {

constexpr const char* kTitle = "tsbox";
// Lit pixels glow amber on black, as on the long-persistence monitors of the time.
constexpr Uint32 kLit = 0xFFFFB000u; // ARGB
constexpr Uint32 kDark = 0xFF000000u;
// At most one present per display frame while the program is busy.
constexpr Uint64 kFrameMs = 16;
// The first window is at most 2 x 3; a larger desktop still gets that size (the user can make it
// bigger).
constexpr int kInitialMaxScaleX = 2;
constexpr int kInitialMaxScaleY = 3;

constexpr int kBeepRate = 48000;
constexpr int kBeepHz = 800;
constexpr int kBeepToneMs = 120;
constexpr int kBeepPauseMs = 40; // silence after the tone, so repeated beeps stay apart
constexpr int kBeepRampMs = 5;   // soft edges: no clicks
constexpr double kBeepAmplitude = 0.25;

std::optional<std::uint8_t> navigationScan(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_HOME:
        return scan::kHome;
    case SDL_SCANCODE_UP:
        return scan::kUp;
    case SDL_SCANCODE_PAGEUP:
        return scan::kPageUp;
    case SDL_SCANCODE_LEFT:
        return scan::kLeft;
    case SDL_SCANCODE_RIGHT:
        return scan::kRight;
    case SDL_SCANCODE_END:
        return scan::kEnd;
    case SDL_SCANCODE_DOWN:
        return scan::kDown;
    case SDL_SCANCODE_PAGEDOWN:
        return scan::kPageDown;
    case SDL_SCANCODE_INSERT:
        return scan::kIns;
    case SDL_SCANCODE_DELETE:
        return scan::kDel;
    default:
        return std::nullopt;
    }
}

// The cursor key a keypad digit or point is when Num Lock is off, as on the PC.
std::optional<std::uint8_t> keypadNavigationScan(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        return keypadCursorScan(sc - SDL_SCANCODE_KP_1 + 1);
    }
    if (sc == SDL_SCANCODE_KP_0) return keypadCursorScan(0);
    if (sc == SDL_SCANCODE_KP_PERIOD) return keypadCursorScan(10);
    return std::nullopt;
}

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

std::unique_ptr<SdlWindow> SdlWindow::open() {
    std::unique_ptr<SdlWindow> window(new SdlWindow);
    if (!window->create()) return nullptr; // the destructor shuts SDL down again
    window->openAudio();
    return window;
}

bool SdlWindow::create() {
    SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
    // A program that sits waiting for keys must not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (!chooseVideoDriver() || SDL_Init(SDL_INIT_VIDEO) != 0) return false;

    SDL_Rect usable{0, 0, kInitialMaxScaleX * Page::kWidth, kInitialMaxScaleY * Page::kHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, kInitialMaxScaleX * Page::kWidth, kInitialMaxScaleY * Page::kHeight};
    }
    const ScaleFactors f = fitScale(std::min(usable.w, kInitialMaxScaleX * Page::kWidth),
                                    std::min(usable.h, kInitialMaxScaleY * Page::kHeight));
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               f.x * Page::kWidth, f.y * Page::kHeight,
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
    // With the focus, every key (Alt+F4 and the other function-key combinations too) comes to
    // the program rather than to the desktop; SDL lets go while the window is not focused.
    SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
    SDL_StartTextInput();
    return true;
}

void SdlWindow::openAudio() {
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kBeepRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    // Queued, not called back; SDL converts to whatever the device takes.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audioDevice_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    beepSamples_ = makeBeep();
    SDL_PauseAudioDevice(audioDevice_, 0);
}

SdlWindow::~SdlWindow() {
    if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::beep() {
    if (audioDevice_ == 0) return;
    const Uint32 bytes = static_cast<Uint32>(beepSamples_.size() * sizeof(std::int16_t));
    // A held key beeps at the repeat rate; never let more than one beep wait.
    if (SDL_GetQueuedAudioSize(audioDevice_) >= bytes) return;
    SDL_QueueAudio(audioDevice_, beepSamples_.data(), bytes);
}

void SdlWindow::pollInput(Console& console) {
    const Uint64 now = SDL_GetTicks64();
    // Called very often while the program draws: look at the event queue once a millisecond.
    if (now != lastPumpTicks_) {
        lastPumpTicks_ = now;
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, console);
        flushKeypad(console);
    }
    if ((redrawDue_ || pageChanged(console)) && now - lastPresentTicks_ >= kFrameMs) {
        present(console);
    }
}

void SdlWindow::waitForInput(Console& console) {
    for (;;) {
        if (redrawDue_ || pageChanged(console)) present(console);
        SDL_Event event;
        if (!SDL_WaitEvent(&event)) {
            throw std::runtime_error(std::string("waiting for events: ") + SDL_GetError());
        }
        bool fed = handle(event, console);
        while (SDL_PollEvent(&event)) fed = handle(event, console) || fed;
        fed = flushKeypad(console) || fed;
        lastPumpTicks_ = SDL_GetTicks64();
        if (fed) return;
    }
}

bool SdlWindow::handle(const SDL_Event& event, Console& console) {
    // A keypad key not followed by text was a cursor key.
    const bool fed = event.type != SDL_TEXTINPUT && flushKeypad(console);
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
    case SDL_KEYDOWN:
        return handleKeyDown(event.key, console) || fed;
    case SDL_TEXTINPUT:
        return handleText(event.text.text, console);
    default:
        return fed;
    }
}

std::optional<Key> SdlWindow::mapKeyDown(const SDL_KeyboardEvent& key) const {
    const Uint16 mod = key.keysym.mod;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    const SDL_Scancode sc = key.keysym.scancode;

    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        const int n = sc - SDL_SCANCODE_F1 + 1;
        const Modifier m = alt     ? Modifier::kAlt
                           : ctrl  ? Modifier::kCtrl
                           : shift ? Modifier::kShift
                                   : Modifier::kNone;
        return Key::extended(functionKeyScan(n, m));
    }
    switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::character(code::kEnter);
    case SDL_SCANCODE_BACKSPACE:
        return Key::character(code::kBackspace);
    case SDL_SCANCODE_TAB:
        return Key::character(code::kTab);
    case SDL_SCANCODE_ESCAPE:
        return Key::character(code::kEsc);
    default:
        break;
    }
    // Ctrl+C by the key's meaning in the user's layout; not with AltGr (Ctrl+Alt on some systems).
    if (key.keysym.sym == SDLK_c && ctrl && !alt) return Key::character(code::kCtrlC);

    std::optional<std::uint8_t> s = navigationScan(sc);
    // With Ctrl or Alt a keypad digit is a cursor key whatever Num Lock says.
    if (!s && (ctrl || alt)) s = keypadNavigationScan(sc);
    if (!s || alt) return std::nullopt;
    if (!ctrl) return Key::extended(*s);
    if (const auto c = ctrlCursorScan(*s)) return Key::extended(*c);
    return std::nullopt;
}

bool SdlWindow::handleKeyDown(const SDL_KeyboardEvent& key, Console& console) {
    const Uint16 mod = key.keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    // A combination with left Alt or with Ctrl types no character on the PC; right Alt is AltGr,
    // whose characters are wanted.
    dropNextText_ = (mod & KMOD_LALT) != 0 || (ctrl && (mod & KMOD_RALT) == 0);
    // Whether a keypad digit or point is a character or a cursor key depends on Num Lock, and the
    // system's own keyboard state says which: a character comes with a text event right after.
    if (!ctrl && !alt) {
        if (const auto s = keypadNavigationScan(key.keysym.scancode)) {
            pendingKeypad_ = Key::extended(*s);
            pendingKeypadPoint_ = key.keysym.scancode == SDL_SCANCODE_KP_PERIOD;
            return false;
        }
    }
    const std::optional<Key> k = mapKeyDown(key);
    if (!k) return false;
    dropNextText_ = true; // a keystroke taken here owns the text event it causes
    console.keyDown(*k);
    return true;
}

bool SdlWindow::handleText(const char* text, Console& console) {
    if (pendingKeypad_) {
        pendingKeypad_.reset();
        // The keypad's decimal key is a point whatever the layout says (it may say comma).
        if (pendingKeypadPoint_) {
            console.keyDown(Key::character('.'));
            return true;
        }
    } else if (dropNextText_) {
        dropNextText_ = false;
        return false;
    }
    bool fed = false;
    // Only the printable ASCII characters; the bytes of any other character are passed over.
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 32 || c > 126) continue;
        console.keyDown(Key::character(c));
        fed = true;
    }
    return fed;
}

bool SdlWindow::flushKeypad(Console& console) {
    if (!pendingKeypad_) return false;
    const Key key = *pendingKeypad_;
    pendingKeypad_.reset();
    console.keyDown(key);
    return true;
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
    SDL_RenderPresent(renderer_);
    redrawDue_ = false;
    lastPresentTicks_ = SDL_GetTicks64();
}

} // namespace tsbox
