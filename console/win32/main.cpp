// tsbox.exe: the enclosure designer in a window of its own on Windows.
#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/frontend/command_line.h"
#include "console/frontend/printable.h"
#include "console/frontend/win32_text.h"
#include "console/win32/win32_window.h"
#include "core/program.h"

namespace {

// An option's spelling stands in three places: this usage text, the list of options below it, and
// the has() calls in run(). A new or renamed option must be changed in all three, or the help and
// the program disagree.
const tsbox::CommandLineSyntax kSyntax{
    "tsbox",
    "Usage: tsbox [--whole-pixels] [--grab-keyboard]\n"
    "Designs loudspeaker enclosures in a window, from the keyboard.\n"
    "\n"
    "  --whole-pixels   show every screen pixel as a whole block of the display's pixels\n"
    "                   (the picture may then be smaller than the window allows)\n"
    "  --grab-keyboard  take Alt+F4 for the program too (Alt+F4 then does not close the\n"
    "                   window; F10 ends the program)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "In the window F11 switches full screen on and off, and F12 (or PrintScreen) saves\n"
    "the screen as a PNG picture in your Pictures folder.\n",
    {"--whole-pixels", "--grab-keyboard"},
    tsbox::printable};

// What the program has to say before or instead of a run: on the standard stream it was given
// (a console, a pipe, a file), else on the console it was started from, else in a message box.
void tell(const std::string& text, bool error) {
    // run() passes its output and its error text here without checking them, so an empty one must
    // end at once, before it could attach a console or raise a blank message box.
    if (text.empty()) return;
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE stream = ::GetStdHandle(which);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
        // Attaching succeeds only when the parent process has a console. The handle fetched before
        // that is useless, so it is fetched again.
        if (::AttachConsole(ATTACH_PARENT_PROCESS)) stream = ::GetStdHandle(which);
    }
    if (stream != nullptr && stream != INVALID_HANDLE_VALUE) {
        DWORD mode = 0;
        // The mode can be read only from a console, which tells it from a pipe or a file: a
        // console gets UTF-16, the others the UTF-8 bytes unchanged. A failed write on either path
        // falls through to the message box.
        if (::GetConsoleMode(stream, &mode)) {
            const std::wstring wide = tsbox::widen(text);
            DWORD written = 0;
            if (::WriteConsoleW(stream, wide.data(), static_cast<DWORD>(wide.size()), &written,
                                nullptr)) {
                return;
            }
        } else {
            DWORD written = 0;
            if (::WriteFile(stream, text.data(), static_cast<DWORD>(text.size()), &written,
                            nullptr)) {
                return;
            }
        }
    }
    ::MessageBoxW(nullptr, tsbox::widen(text).c_str(), L"tsbox",
                  MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

// The command line's words in UTF-8, as the system keeps them (UTF-16).
std::vector<std::string> commandLineWords() {
    std::vector<std::string> words;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 0; wide && i < count; ++i) words.push_back(tsbox::narrow(wide[i]));
    if (wide) ::LocalFree(wide);
    // Keeps at least one word in the list, so that argv has a program name even when the split
    // failed.
    if (words.empty()) words.emplace_back("tsbox");
    return words;
}

int run(HINSTANCE instance) {
    const std::vector<std::string> words = commandLineWords();
    std::vector<const char*> argv;
    // The pointers borrow the strings' own memory, so words must outlive argv and stay unchanged
    // while it is in use.
    for (const std::string& word : words) argv.push_back(word.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const auto parsed =
        tsbox::parseCommandLine(static_cast<int>(argv.size()), argv.data(), kSyntax, out, err);
    // parsed holds either an exit status, which ends the program before any window opens, or the
    // parsed line.
    if (const int* status = std::get_if<int>(&parsed)) {
        tell(out.str(), false);
        tell(err.str(), true);
        return *status;
    }
    const tsbox::CommandLine& line = std::get<tsbox::CommandLine>(parsed);
    // No operands are taken, and only the first is named: "tsbox a b" complains of a.
    if (!line.operands.empty()) {
        const int status = tsbox::usageMistake(
            kSyntax, "unexpected argument " + tsbox::quoted(kSyntax, line.operands.front()), err);
        tell(err.str(), true);
        return status;
    }
    tsbox::Win32WindowOptions options;
    options.takeEveryKey = line.has("--grab-keyboard");
    options.scale =
        line.has("--whole-pixels") ? tsbox::ScaleRule::kWholePixels : tsbox::ScaleRule::kFit;
    std::string why;
    std::unique_ptr<tsbox::Win32Window> window = tsbox::Win32Window::open(instance, options, why);
    if (!window) {
        tell("tsbox: cannot open the window: " + why + "\n", true);
        return 1;
    }
    return tsbox::runGuarded(*window, "tsbox",
                             [](std::string_view line) { tell(std::string(line) + "\n", true); });
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // No exception may leave the entry point: it would end the process without a word to the user.
    try {
        return run(instance);
    } catch (...) { // outside the run: the command line, opening the window
        return tsbox::faultEnd("tsbox",
                               [](std::string_view line) { tell(std::string(line) + "\n", true); });
    }
}
