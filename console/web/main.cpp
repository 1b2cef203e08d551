// tsbox in a browser tab: the enclosure designer on the page's canvas. When a run ends (F10, or
// Ctrl+C in an entry line) the page says so, and Enter or its button starts a new run from
// start-up.
#include <cstdio>
#include <string>
#include <string_view>

#include "console/web/web_presentation.h"
#include "core/program.h"

int main() {
    static tsbox::WebPresentation page;
    for (;;) {
        page.runEnded(tsbox::runGuarded(page, "tsbox", [](std::string_view line) {
            std::fprintf(stderr, "%s\n", std::string(line).c_str());
        }));
        page.waitForNewRun();
    }
}
