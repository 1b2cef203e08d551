#include "console/win32/win32_window.h"

#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cwctype>

#include "console/console.h"
#include "console/frontend/beep.h"
#include "console/frontend/colours.h"
#include "console/frontend/win32_text.h"
#include "console/page.h"
#include "console/win32/win32_keys.h"
#include "console/win32/win32_picture.h"

namespace tsbox {

namespace {

constexpr wchar_t kClassName[] = L"tsbox.window";
constexpr wchar_t kTitle[] = L"tsbox";
// Lit pixels glow amber on black, as the device-independent bitmap stores them (0xXXRRGGBB).
constexpr DeviceColours kColours = deviceColours(kScreenColours, 16, 8, 0);
// At most one picture a display frame while the program is busy.
constexpr std::uint64_t kFrameMs = 16;
// How long the title tells where a picture went.
constexpr UINT kTitleMessageMs = 5000;
constexpr UINT_PTR kTitleTimer = 1;

std::uint64_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// The beep as a WAVE file in memory, for PlaySound.
std::vector<std::uint8_t> makeBeep() {
    const std::vector<std::int16_t> tone = beepSamples();
    const auto dataBytes = static_cast<std::uint32_t>(tone.size() * 2);
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    putTag(wav, "RIFF");
    put32(wav, 36 + dataBytes);
    putTag(wav, "WAVE");
    putTag(wav, "fmt ");
    put32(wav, 16);
    put16(wav, 1); // PCM
    put16(wav, 1); // mono
    put32(wav, kBeepRate);
    put32(wav, kBeepRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    putTag(wav, "data");
    put32(wav, dataBytes);
    for (const std::int16_t sample : tone) put16(wav, static_cast<std::uint16_t>(sample));
    return wav;
}

bool down(int virtualKey) {
    return (::GetKeyState(virtualKey) & 0x8000) != 0;
}

} // namespace

std::unique_ptr<Win32Window>
Win32Window::open(HINSTANCE instance, const Win32WindowOptions& options, std::string& error) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Win32Window::procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                     ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr; // the window paints all of itself
    windowClass.lpszClassName = kClassName;
    if (!::RegisterClassExW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        error = systemMessage(::GetLastError());
        return nullptr;
    }
    std::unique_ptr<Win32Window> window(new Win32Window(options));
    window->beepSound_ = makeBeep();
    window->window_ = ::CreateWindowExW(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                        CW_USEDEFAULT, 2 * Page::kWidth, 3 * Page::kHeight, nullptr,
                                        nullptr, instance, window.get());
    if (!window->window_) {
        error = systemMessage(::GetLastError());
        return nullptr;
    }
    window->placeFirstWindow();
    ::ShowWindow(window->window_, SW_SHOWNORMAL);
    ::UpdateWindow(window->window_);
    ::SetForegroundWindow(window->window_);
    return window;
}

Win32Window::~Win32Window() {
    ::PlaySoundW(nullptr, nullptr, 0); // the beep's memory goes with the window
    if (window_) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
}

// The first window and its frame fit in the work area of its monitor (the desktop less its task
// bar), the picture at most 2 x 3, centred.
void Win32Window::placeFirstWindow() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        return;
    }
    const RECT work = monitor.rcWork;
    RECT frame{0, 0, 0, 0};
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_STYLE));
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    const int roomWidth = std::min<int>(2 * Page::kWidth, work.right - work.left - frameWidth);
    const int roomHeight = std::min<int>(3 * Page::kHeight, work.bottom - work.top - frameHeight);
    const DeviceRect picture = fitPicture(roomWidth, roomHeight, options_.scale);
    const int clientWidth = std::max(picture.width, Page::kWidth / 4);
    const int clientHeight = std::max(picture.height, Page::kHeight / 4);
    const int width = clientWidth + frameWidth;
    const int height = clientHeight + frameHeight;
    const int x = work.left + std::max(0, static_cast<int>(work.right - work.left) - width) / 2;
    const int y = work.top + std::max(0, static_cast<int>(work.bottom - work.top) - height) / 2;
    ::SetWindowPos(window_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        self->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, w, l);
    return self->handle(message, w, l);
}

// Never throws, and hands no key to the program: it draws, and notes what happened.
LRESULT Win32Window::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_CLOSE:
        closed_ = true; // the run ends in the program's own loop
        return 0;
    case WM_SIZE:
        resizeBitmap();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paintStruct;
        HDC dc = ::BeginPaint(window_, &paintStruct);
        paint(dc, &paintStruct.rcPaint);
        ::EndPaint(window_, &paintStruct);
        return 0;
    }
    case WM_DPICHANGED: {
        // The picture is fitted to the new monitor's pixels; the window keeps its size there.
        const auto* suggested = reinterpret_cast<const RECT*>(l);
        ::SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_TIMER:
        if (w == kTitleTimer) {
            ::KillTimer(window_, kTitleTimer);
            ::SetWindowTextW(window_, kTitle);
            titleMessageShown_ = false;
        }
        return 0;
    case WM_SYSCOMMAND:
        // F10 and Alt alone never open the window menu; Alt+Space does, as everywhere.
        if ((w & 0xFFF0) == SC_KEYMENU && l != ' ') return 0;
        break;
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
        // Alt with a letter types nothing, and the desktop does not beep for it.
        if (w != ' ') return 0;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, w, l);
}

void Win32Window::resizeBitmap() {
    RECT client{};
    ::GetClientRect(window_, &client);
    width_ = std::max<int>(0, client.right - client.left);
    height_ = std::max<int>(0, client.bottom - client.top);
    bitmap_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   kColours.dark);
    picture_ = fitPicture(width_, height_, options_.scale);
    redrawAll_ = true;
    if (console_) present(*console_);
}

void Win32Window::paint(HDC dc, const RECT* area) {
    if (bitmap_.empty()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    RECT all{0, 0, width_, height_};
    RECT part{};
    if (!area || !::IntersectRect(&part, area, &all)) part = all;
    const int w = part.right - part.left;
    const int h = part.bottom - part.top;
    // StretchDIBits counts the source's rows from the bottom of the picture.
    ::StretchDIBits(dc, part.left, part.top, w, h, part.left, height_ - part.bottom, w, h,
                    bitmap_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

bool Win32Window::pageChanged(const Console& console) const {
    return shown_.due(console);
}

void Win32Window::present(const Console& console) {
    console_ = &console;
    if (bitmap_.empty()) {
        if (width_ == 0 && height_ == 0) resizeBitmap();
        if (bitmap_.empty()) return;
    }
    const PixelBuffer target{bitmap_.data(), width_, height_, width_};
    if (redrawAll_) {
        for (const DeviceRect& margin : pictureMargins(width_, height_, picture_)) {
            fillRect(target, margin, kColours.dark);
        }
    }
    // Only what changed of the screen is drawn again, unless the whole window is new.
    const Page& page = console.page(console.visiblePage());
    const ScreenRect screen = redrawAll_ ? ScreenRect{} : shown_.changed(page);
    DeviceRect changed{0, 0, width_, height_};
    if (!screen.empty()) {
        const DeviceRect drawn = scalePage(page, picture_, target, kColours, screen);
        if (!redrawAll_) changed = drawn;
    } else if (!redrawAll_) {
        changed = DeviceRect{};
    }
    shown_.record(console, screen);
    redrawAll_ = false;
    if (!changed.empty()) {
        HDC dc = ::GetDC(window_);
        const RECT area{changed.x, changed.y, changed.x + changed.width,
                        changed.y + changed.height};
        paint(dc, &area);
        ::ReleaseDC(window_, dc);
    }
    lastPresentMs_ = nowMs();
}

bool Win32Window::act(const std::vector<KeyMeaning>& meanings, Console& console) {
    return deliver(
        meanings, [&](Key key) { console.keyDown(key); },
        [&](FrontEndCommand command) {
            if (command == FrontEndCommand::kFullScreen) toggleFullScreen();
            if (command == FrontEndCommand::kSaveScreen) saveScreen(console);
        });
}

bool Win32Window::take(const MSG& message, Console& console, bool& dispatch) {
    dispatch = true;
    if (message.hwnd != window_) return false;
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const auto virtualKey = static_cast<unsigned>(message.wParam);
        const bool extended = (message.lParam & (LPARAM{1} << 24)) != 0;
        KeyEvent event;
        // The key's own character in the layout (what makes Ctrl+C Ctrl+C in every layout); a
        // dead key's is left out.
        const UINT own = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_CHAR);
        event.key = win32::neutralKeyOf(virtualKey, extended, own != 0);
        event.character = (own & 0x80000000u) || own == 0 ? 0 : std::towlower(own & 0xFFFF);
        event.modifiers.shift = down(VK_SHIFT);
        event.modifiers.ctrl = down(VK_CONTROL);
        event.modifiers.alt = down(VK_MENU) || (message.lParam & (LPARAM{1} << 29)) != 0;
        event.modifiers.altGr = down(VK_RMENU) && event.modifiers.ctrl;
        event.modifiers.meta = down(VK_LWIN) || down(VK_RWIN);
        event.textFollows = true; // TranslateMessage has posted its WM_CHAR, if any
        event.repeat = (message.lParam & (LPARAM{1} << 30)) != 0;
        // Alt+F4 closes the window, as everywhere on the desktop, unless every key is taken.
        if (virtualKey == VK_F4 && event.modifiers.alt && !event.modifiers.altGr &&
            !options_.takeEveryKey) {
            act(keys_.flush(), console);
            return false;
        }
        const std::vector<KeyMeaning> meanings = keys_.keyDown(event);
        // What the rules leave to the system goes on to it (Alt+Space, the window menu); F10 and
        // Alt alone never open the menu.
        const bool leftToSystem =
            !meanings.empty() && meanings.back().kind == KeyMeaning::Kind::kLeftToSystem;
        dispatch = (keys_.waiting() || leftToSystem) && virtualKey != VK_F10;
        return act(meanings, console);
    }
    case WM_CHAR:
        dispatch = false;
        return act(keys_.character(static_cast<char32_t>(message.wParam)), console);
    case WM_DEADCHAR:
        dispatch = false;
        return false;
    case WM_SYSKEYUP:
        // F10's release would start the window menu.
        dispatch = message.wParam != VK_F10;
        return false;
    default:
        return false;
    }
}

bool Win32Window::pump(Console& console) {
    bool fed = false;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            closed_ = true;
            break;
        }
        bool dispatch = true;
        // Keys are translated into characters first (so dead keys and AltGr work), then taken
        // here; only what is not the program's goes on to the window procedure.
        if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
            ::TranslateMessage(&message);
        }
        fed = take(message, console, dispatch) || fed;
        if (dispatch) ::DispatchMessageW(&message);
        if (closed_) break;
    }
    // The queue is empty: a key still waiting for a character has none (a keypad key with Num
    // Lock off, a dead key).
    fed = act(keys_.flush(), console) || fed;
    lastPumpMs_ = nowMs();
    if (closed_) throw EndRun::finished();
    return fed;
}

void Win32Window::waitForInput(Console& console) {
    console_ = &console;
    for (;;) {
        if (redrawAll_ || pageChanged(console)) present(console);
        if (pump(console)) return;
        // Nothing to do but wait for the next message, without a timer of the program's own.
        ::WaitMessage();
    }
}

void Win32Window::pollInput(Console& console) {
    console_ = &console;
    const std::uint64_t now = nowMs();
    // Called very often while the program draws: look at the queue once a millisecond.
    if (now != lastPumpMs_) pump(console);
    if ((redrawAll_ || pageChanged(console)) && now - lastPresentMs_ >= kFrameMs) {
        present(console);
    }
}

void Win32Window::beep() {
    // Played from memory, without waiting; a held key beeps at the repeat rate, and a beep still
    // sounding is not cut short by the next.
    ::PlaySoundW(reinterpret_cast<LPCWSTR>(beepSound_.data()), nullptr,
                 SND_MEMORY | SND_ASYNC | SND_NOSTOP | SND_NODEFAULT);
}

void Win32Window::toggleFullScreen() {
    if (!fullScreen_) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        placement_.length = sizeof placement_;
        if (!::GetWindowPlacement(window_, &placement_) ||
            !::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
            showInTitle("full screen is not available: " + systemMessage(::GetLastError()));
            return;
        }
        savedStyle_ = ::GetWindowLongPtrW(window_, GWL_STYLE);
        ::SetWindowLongPtrW(window_, GWL_STYLE, savedStyle_ & ~LONG_PTR{WS_OVERLAPPEDWINDOW});
        const RECT& r = monitor.rcMonitor;
        ::SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        fullScreen_ = true;
    } else {
        ::SetWindowLongPtrW(window_, GWL_STYLE, savedStyle_);
        ::SetWindowPlacement(window_, &placement_);
        ::SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER |
                           SWP_FRAMECHANGED);
        fullScreen_ = false;
    }
    resizeBitmap();
}

void Win32Window::saveScreen(const Console& console) {
    // The picture is what the window shows at this moment.
    if (pageChanged(console)) present(console);
    const SavedPicture saved = saveWindowPicture(console.page(console.visiblePage()));
    showInTitle(saved.ok ? "saved " + saved.where : "screen not saved: " + saved.where);
}

void Win32Window::showInTitle(const std::string& message) {
    ::SetWindowTextW(window_, (std::wstring(kTitle) + L": " + widen(message)).c_str());
    titleMessageShown_ = true;
    ::SetTimer(window_, kTitleTimer, kTitleMessageMs, nullptr);
}

} // namespace tsbox
