// tsbox in a browser tab: the enclosure designer on the page's canvas. When a run ends (F10, or
// Ctrl+C in an entry line) the page says so, and Enter or its button starts a new run from
// start-up.
#include <cstdio>
#include <exception>
#include <memory>

#include "console/console.h"
#include "console/web/web_presentation.h"
#include "core/program.h"

namespace {

constexpr int kFaultStatus = 70;

int runOnce(tsbox::WebPresentation& page) {
    // The Console's two pages are large: on the heap, not on the program's stack.
    auto console = std::make_unique<tsbox::Console>(page);
    page.attach(console.get());
    int status = 0;
    try {
        status = tsbox::runProgram(*console);
    } catch (const std::exception& fault) { // tsbox::ConsoleFault above all
        std::fprintf(stderr, "tsbox: internal fault: %s\n", fault.what());
        status = kFaultStatus;
    }
    page.attach(nullptr);
    return status;
}

} // namespace

int main() {
    static tsbox::WebPresentation page;
    for (;;) {
        page.runEnded(runOnce(page));
        page.waitForNewRun();
    }
}
