// tsbox: the enclosure designer in its window.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>

#include "console/frontend/command_line.h"
#include "console/frontend/printable.h"
#include "console/window/sdl_window.h"
#include "core/program.h"

namespace {

// Turns the command line into a window's options, opens the window and runs the program in it.
// Parsing yields either an exit status, which ends the program there, or the options to go on
// with. The window has to outlast the guarded run, which draws on it by reference, and the status
// of that run becomes the program's own.
const tsbox::CommandLineSyntax kSyntax{
    "tsbox",
    "Usage: tsbox [--grab-keyboard] [--whole-pixels]\n"
    "Designs loudspeaker enclosures in a window, from the keyboard.\n"
    "\n"
    "  --grab-keyboard  take every key while the window has the focus, also those the\n"
    "                   desktop keeps for itself (Alt+Tab, Alt+F4, ...)\n"
    "  --whole-pixels   show the screen at whole-number scales only, every screen pixel\n"
    "                   a block of whole display pixels (the picture may be smaller,\n"
    "                   or of another shape)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "In the window F11 switches full screen on and off, and F12 (or PrintScreen) saves\n"
    "the screen as a PNG picture in your pictures folder. See tsbox(1).\n",
    {"--grab-keyboard", "--whole-pixels"},
    tsbox::printable};

} // namespace

int main(int argc, char** argv) {
    const auto parsed = tsbox::parseCommandLine(argc, argv, kSyntax, std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    // A reference into parsed, which therefore has to stay alive as long as line is used.
    const tsbox::CommandLine& line = std::get<tsbox::CommandLine>(parsed);
    // Only the first operand is named: tsbox a b complains about a.
    if (!line.operands.empty()) {
        return tsbox::usageMistake(
            kSyntax, "unexpected argument " + tsbox::quoted(kSyntax, line.operands.front()),
            std::cerr);
    }
    tsbox::WindowOptions options;
    options.grabKeyboard = line.has("--grab-keyboard");
    options.wholePixels = line.has("--whole-pixels");
    std::unique_ptr<tsbox::SdlWindow> window = tsbox::SdlWindow::open(options);
    if (!window) {
        std::fputs("tsbox: no graphical display available; use tsbox-script to run without a "
                   "window\n",
                   stderr);
        return 1;
    }
    // The reported line passes through printable, so control characters in it reach the terminal
    // as visible escapes. The parameter hides the command line of the same name.
    const int status = tsbox::runGuarded(*window, "tsbox", [](std::string_view line) {
        std::cerr << tsbox::printable(line) << '\n' << std::flush;
    });
    window.reset();
    return status;
}
