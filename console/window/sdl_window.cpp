#include "console/window/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>
#endif
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <variant>

#include "console/console.h"
#include "console/frontend/beep.h"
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
// The window's colours in its texture's ARGB8888 pixels.
constexpr DeviceColours kArgbColours = deviceColours(kWindowColours, 16, 8, 0);
constexpr Uint32 kDark = kArgbColours.dark;
// At most one present per display frame while the program is busy.
constexpr Uint64 kFrameMs = 16;
// How long after full screen the window keeps to the place it had before.
constexpr Uint64 kKeepWindowedMs = 1000;
// How long the title tells where a picture went.
constexpr Uint64 kTitleMessageMs = 5000;
// The most characters of a message in the title.
constexpr std::size_t kTitleMessageMost = 100;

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

// What SDL cannot tell about the window: the size its X window really has (a window manager may
// not have done what SDL asked, and without one SDL takes full screen as done when nothing
// happened), and whether a window manager runs at all.
#if defined(SDL_VIDEO_DRIVER_X11)
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

std::optional<X11Window> x11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

std::optional<std::pair<int, int>> realWindowSize(SDL_Window* window) {
    const auto x = x11Window(window);
    XWindowAttributes attributes;
    if (!x || XGetWindowAttributes(x->display, x->window, &attributes) == 0) return std::nullopt;
    return std::pair{attributes.width, attributes.height};
}

// A window manager of today's desktops says so on the root window.
bool windowManagerRuns(SDL_Window* window) {
    const auto x = x11Window(window);
    if (!x) return true; // not X11: the desktop's own business
    const Atom check = XInternAtom(x->display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(x->display, DefaultRootWindow(x->display), check, 0, 1, False,
                           AnyPropertyType, &type, &format, &items, &after, &data);
    if (data != nullptr) XFree(data);
    return status == Success && items > 0;
}

// Without a window manager nobody acts on the full-screen request: the window covers the display
// itself.
void coverDisplay(SDL_Window* window, const SDL_Rect& bounds) {
    if (const auto x = x11Window(window)) {
        XMoveResizeWindow(x->display, x->window, bounds.x, bounds.y,
                          static_cast<unsigned>(bounds.w), static_cast<unsigned>(bounds.h));
        XRaiseWindow(x->display, x->window);
        XFlush(x->display);
    }
}

// SDL wakes its waiting thread with a message to the window, sent on a connection of its own. At
// the end the X server may take the window's destruction, sent on the other connection, before
// the last such message, and Xlib's default answer to the error (at SDL_Quit) is to end the
// process with status 1. A wake-up that goes nowhere is harmless: only that error is let pass.
XErrorHandler defaultXErrorHandler = nullptr;

extern "C" int passLostWakeUps(Display* display, XErrorEvent* error) {
    if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
    return defaultXErrorHandler != nullptr ? defaultXErrorHandler(display, error) : 0;
}

void passLostWakeUpsOnly() {
    if (defaultXErrorHandler == nullptr) defaultXErrorHandler = XSetErrorHandler(passLostWakeUps);
}
#else
void passLostWakeUpsOnly() {}
std::optional<std::pair<int, int>> realWindowSize(SDL_Window*) {
    return std::nullopt;
}
bool windowManagerRuns(SDL_Window*) {
    return true;
}
void coverDisplay(SDL_Window*, const SDL_Rect&) {}
#endif

bool overlap(const DeviceRect& a, const DeviceRect& b) {
    return !a.empty() && !b.empty() && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options) {
    std::unique_ptr<SdlWindow> window(new SdlWindow);
    if (!window->create(options)) return nullptr; // the destructor shuts SDL down again
    return window;
}

bool SdlWindow::create(const WindowOptions& options) {
    rule_ = options.wholePixels ? ScaleRule::kWholePixels : ScaleRule::kFit;
    SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
    // A program that sits waiting for keys must not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window's surface as the system gives it (on X11 a shared-memory image), not a texture
    // of a hidden OpenGL renderer: no GL library, no driver threads, a fraction of the memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGTERM, SIGINT and SIGHUP end the program at once, as the signal does (SDL would turn the
    // first two into a quiet close of the window), after removing a picture being written.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    endOnSignalsRemovingPictures();
    // The threads that SDL and the graphics and sound libraries start keep those signals held.
    EndingSignalsHeld held;
    // Before SDL: it keeps the handler it finds for errors of its own, and puts it back at the
    // end, when the last of those errors may still come in.
    passLostWakeUpsOnly();
    if (!chooseVideoDriver() || SDL_Init(SDL_INIT_VIDEO) != 0) return false;

    // A first guess from the usable area alone; the window's frame is known once it is shown.
    SDL_Rect usable{0, 0, 2 * Page::kWidth, 3 * Page::kHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    const Area guess = firstWindowPlace({usable.x, usable.y, usable.w, usable.h}, Frame{}, rule_);
    window_ = SDL_CreateWindow(kTitle, guess.x, guess.y, guess.width, guess.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    // Where the desktop has no surface to give (Wayland), a renderer draws the same pixels.
    if (SDL_GetWindowSurface(window_) == nullptr && !makeRenderer()) return false;
    // After everything that may make the X window anew (a renderer does), or the hint is lost.
    setMinimumSize();
    SDL_ShowWindow(window_);
    fitIntoUsableArea();
    // Only on request does the window take every key (Alt+Tab, Alt+F4 and the desktop's other
    // shortcuts too) while it is focused; SDL lets go while it is not.
    if (options.grabKeyboard) SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
    SDL_StartTextInput();
    return true;
}

bool SdlWindow::makeRenderer() {
    // No vsync: a present must not hold the program up while it draws.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    return true;
}

void SdlWindow::setMinimumSize() {
    const Area least = minimumWindowSize(rule_);
    SDL_SetWindowMinimumSize(window_, least.width, least.height);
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
    const Area place = firstWindowPlace({usable.x, usable.y, usable.w, usable.h}, frame, rule_);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width != place.width || height != place.height) {
        SDL_SetWindowSize(window_, place.width, place.height);
    }
    SDL_SetWindowPosition(window_, place.x, place.y);
}

bool SdlWindow::openAudioDevice() {
    EndingSignalsHeld held; // for the threads the sound starts and the one that feeds the device
    // The sound system is started at the first beep: once started, SDL watches for sound devices
    // coming and going, which wakes the process while it waits.
    if (!audioStarted_) {
        quietenAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            audioAvailable_ = false;
            return false;
        }
        audioStarted_ = true;
        if (beepSamples_.empty()) beepSamples_ = beepSamples();
    }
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
        audioStarted_ = false;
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
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
    return -1;
}

SdlWindow::~SdlWindow() {
    if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
    if (shadow_) SDL_FreeSurface(shadow_);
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
    if ((redrawDue_ || shown_.due(console)) && now - lastPresentTicks_ >= kFrameMs) {
        present(console);
    }
    if (titleRestoreTicks_ != 0 || audioDevice_ != 0) runTimers();
}

void SdlWindow::waitForInput(Console& console) {
    for (;;) {
        // Nothing to do but wait, without a timer, unless a message in the title is to go or the
        // sound device to be let go. (A message that goes is drawn away first.)
        const int timerMs = runTimers();
        if (redrawDue_ || shown_.due(console)) present(console);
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
        throw EndRun::finished();
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            throw EndRun::finished();
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            resendDue_ = true;
            redrawDue_ = true;
            break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            keepWindowedPlace();
            canvasStale_ = true;
            redrawDue_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            canvasStale_ = true;
            redrawDue_ = true;
            break;
        default:
            break;
        }
        return fed;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        canvasStale_ = true; // the texture may have lost its contents
        redrawDue_ = true;
        return fed;
    default:
        return fed;
    }
}

bool SdlWindow::act(const std::vector<KeyMeaning>& meanings, Console& console) {
    return deliver(
        meanings, [&](Key key) { console.keyDown(key); },
        [&](FrontEndCommand command) {
            if (command == FrontEndCommand::kFullScreen) toggleFullScreen();
            if (command == FrontEndCommand::kSaveScreen) saveScreen(console);
        });
}

void SdlWindow::present(Console& console) {
    const Page& page = console.page(console.visiblePage());
    lastPresentTicks_ = SDL_GetTicks64();
    if (!prepareCanvas() && !(noticeRedrawDue_ && canvas_.pixels != nullptr)) {
        if (canvas_.pixels == nullptr) {
            // Nothing to draw into (a window of no size): drawn whole once there is.
            redrawDue_ = false;
            return;
        }
        if (shown_.due(console)) {
            const ScreenRect changed = shown_.changed(page);
            if (!changed.empty()) {
                const DeviceRect drawn = scalePage(page, picture_, canvas_, colours_, changed);
                // A notice over the picture's corner stays over what is drawn beneath it.
                if (overlap(drawn, noticeBox_)) {
                    drawNoticeIfDue();
                    resendDue_ = true;
                }
                if (!resendDue_ && !drawn.empty()) send(drawn);
            }
            shown_.record(console, changed);
        }
        if (resendDue_) send(DeviceRect{});
    } else {
        drawAll(console);
    }
    resendDue_ = false;
    redrawDue_ = false;
}

bool SdlWindow::prepareCanvas() {
    int width = 0;
    int height = 0;
    if (renderer_ == nullptr) {
        // Valid until the window changes size; SDL makes it anew then.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
            canvas_ = PixelBuffer{};
            return false;
        }
        if (!canvasStale_ && surface == surface_ && surface->w == canvas_.width &&
            surface->h == canvas_.height) {
            return false;
        }
        surface_ = surface;
        width = surface->w;
        height = surface->h;
        // The picture fits the window as it really is, which may be smaller than SDL believes.
        if (const auto real = realWindowSize(window_)) {
            width = std::clamp(real->first, 1, width);
            height = std::clamp(real->second, 1, height);
        }
        const SDL_PixelFormat* f = surface->format;
        const auto byteChannel = [](Uint32 mask) {
            return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
        };
        const bool direct = f->BytesPerPixel == 4 && byteChannel(f->Rmask) &&
                            byteChannel(f->Gmask) && byteChannel(f->Bmask);
        if (shadow_) {
            SDL_FreeSurface(shadow_);
            shadow_ = nullptr;
        }
        SDL_Surface* target = surface;
        if (!direct) {
            shadow_ =
                SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (shadow_ == nullptr) {
                canvas_ = PixelBuffer{};
                return false;
            }
            target = shadow_;
        }
        // The part of the surface the window shows.
        canvas_ = PixelBuffer{static_cast<std::uint32_t*>(target->pixels), width, height,
                              target->pitch / 4};
        const auto& c = kWindowColours;
        colours_ = DeviceColours{SDL_MapRGB(target->format, c.dark[0], c.dark[1], c.dark[2]),
                                 SDL_MapRGB(target->format, c.lit[0], c.lit[1], c.lit[2])};
    } else {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        if (width <= 0 || height <= 0) {
            canvas_ = PixelBuffer{};
            return false;
        }
        if (!canvasStale_ && texture_ && width == canvas_.width && height == canvas_.height) {
            return false;
        }
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
        if (texture_ == nullptr) {
            canvas_ = PixelBuffer{};
            return false;
        }
        texturePixels_.assign(static_cast<std::size_t>(width) * height, kDark);
        canvas_ = PixelBuffer{texturePixels_.data(), width, height, width};
        colours_ = kArgbColours;
    }
    picture_ = fitPicture(width, height, rule_);
    canvasStale_ = false;
    return true;
}

void SdlWindow::drawAll(const Console& console) {
    drawMargins();
    const Page& page = console.page(console.visiblePage());
    scalePage(page, picture_, canvas_, colours_);
    drawNoticeIfDue();
    noticeRedrawDue_ = false;
    shown_.record(console);
    send(DeviceRect{});
}

void SdlWindow::drawMargins() {
    // The margins are the window's own: anything ever shown beside the picture belongs here,
    // drawn after the black.
    for (const DeviceRect& m : pictureMargins(canvas_.width, canvas_.height, picture_)) {
        fillRect(canvas_, m, colours_.dark);
    }
}

void SdlWindow::send(const DeviceRect& rect) {
    const DeviceRect all{0, 0, canvas_.width, canvas_.height};
    const DeviceRect r = rect.empty() ? all : rect;
    SDL_Rect sdlRect{r.x, r.y, r.width, r.height};
    if (renderer_ == nullptr) {
        if (shadow_) {
            SDL_Rect to = sdlRect;
            SDL_BlitSurface(shadow_, &sdlRect, surface_, &to);
        }
        if (rect.empty()) {
            SDL_UpdateWindowSurface(window_);
        } else {
            SDL_UpdateWindowSurfaceRects(window_, &sdlRect, 1);
        }
        return;
    }
    // The back buffer holds nothing worth keeping: the whole texture is shown each time, only
    // the rectangle is sent to it.
    SDL_UpdateTexture(texture_, &sdlRect,
                      texturePixels_.data() + static_cast<std::size_t>(r.y) * canvas_.width + r.x,
                      canvas_.width * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::drawNoticeIfDue() {
    // Only in full screen, where the title is not seen; into the window's pixels, never the page.
    noticeBox_ = DeviceRect{};
    if (notice_.empty() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) return;
    const NoticeLayout layout =
        placeNotice(canvas_.width, canvas_.height, picture_, notice_.size());
    drawNotice(canvas_, layout, notice_, colours_);
    noticeBox_ = layout.box;
}

void SdlWindow::toggleFullScreen() {
    // Full screen on the desktop's own mode: the picture is fitted to it like any window size.
    // (The desktop may have changed it too: ask the window.)
    const Uint32 flags = SDL_GetWindowFlags(window_);
    const bool fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    if (!fullScreen) {
        wasMaximised_ = (flags & SDL_WINDOW_MAXIMIZED) != 0;
        SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
        SDL_GetWindowSize(window_, &windowedPlace_.width, &windowedPlace_.height);
    }
    if (SDL_SetWindowFullscreen(window_, fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        showInTitle(std::string("full screen is not available: ") + SDL_GetError());
        return;
    }
    if (!windowManagerRuns(window_)) {
        // Nobody frames or places the window: it takes the whole display, and gets back the
        // place it had.
        SDL_Rect bounds;
        if (!fullScreen &&
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
            coverDisplay(window_, bounds);
        } else if (fullScreen) {
            SDL_SetWindowSize(window_, windowedPlace_.width, windowedPlace_.height);
            SDL_SetWindowPosition(window_, windowedPlace_.x, windowedPlace_.y);
        }
    } else if (fullScreen && wasMaximised_) {
        // A maximised window comes back maximised.
        SDL_MaximizeWindow(window_);
    } else if (fullScreen) {
        // The window manager puts the window back where it was, but SDL, taking a late report
        // of the full-screen size for the window's own, may make it that size again: the place
        // it had is kept for a moment.
        placeWindowed();
        keepWindowedUntil_ = SDL_GetTicks64() + kKeepWindowedMs;
    }
    setMinimumSize();
    canvasStale_ = true;
    redrawDue_ = true;
}

void SdlWindow::placeWindowed() {
    SDL_SetWindowSize(window_, windowedPlace_.width, windowedPlace_.height);
    SDL_SetWindowPosition(window_, windowedPlace_.x, windowedPlace_.y);
}

void SdlWindow::keepWindowedPlace() {
    if (keepWindowedUntil_ == 0) return;
    if (SDL_GetTicks64() >= keepWindowedUntil_ ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) {
        keepWindowedUntil_ = 0;
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width != windowedPlace_.width || height != windowedPlace_.height) placeWindowed();
}

void SdlWindow::saveScreen(Console& console) {
    // The picture is what the window shows at this moment.
    if (shown_.due(console)) present(console);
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
    // SDL sets no title at all when it has a character that the user's locale (which it uses
    // for the older WM_NAME) cannot hold; outside a UTF-8 locale the title keeps to ASCII.
    const bool utf8Locale = localeIsUtf8([](const char* name) { return std::getenv(name); });
    const std::string shown =
        utf8Locale ? printableShortened(message, kTitleMessageMost)
                   : asciiOnly(printableShortened(message, kTitleMessageMost, "..."));
    SDL_SetWindowTitle(window_, (std::string(kTitle) + ": " + shown).c_str());
    // The same message beside the picture while the window is full screen.
    notice_ = noticeText(message);
    noticeRedrawDue_ = true;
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
    noticeRedrawDue_ = true;
    redrawDue_ = true;
    return -1;
}

} // namespace tsbox
