// tsbox: the enclosure designer in its window. Takes no arguments.
#include <cstdio>
#include <exception>
#include <memory>

#include "console/console.h"
#include "console/window/sdl_window.h"
#include "core/program.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr, "usage: %s   (no arguments: the designer opens in a window)\n",
                     argv[0]);
        return 2;
    }
    std::unique_ptr<tsbox::SdlWindow> window = tsbox::SdlWindow::open();
    if (!window) {
        std::fputs("tsbox: no graphical display available; use tsbox-script to run without a "
                   "window\n",
                   stderr);
        return 1;
    }
    int status = 0;
    try {
        tsbox::Console console(*window);
        status = tsbox::runProgram(console);
    } catch (const std::exception& fault) { // tsbox::ConsoleFault above all
        std::fprintf(stderr, "tsbox: internal fault: %s\n", fault.what());
        status = 70;
    }
    window.reset();
    return status;
}
