/*
 * Plays a script in place of a keyboard: each wait for input hands the pages due before the next
 * keys to the sink, then presses those keys, or ends the run by throwing EndRun.
 */
#include "console/headless.h"

#include "console/console.h"

namespace tsbox {

void HeadlessPresentation::waitForInput(Console& console) {
    ++waits_;
    std::string name;
    while (!next_.atEnd() && next_.kind() != ScriptItem::Kind::kKeys) {
        const int page =
            next_.page() == KeyScript::kVisiblePage ? console.visiblePage() : next_.page();
        name.assign(next_.name());
        next_.next();
        sink_(name, console.page(page));
    }
    if (next_.atEnd()) {
        err_ << "end of script\n" << std::flush;
        throw EndRun{0};
    }
    const auto keys = next_.keys();
    next_.next();
    for (const Key& key : keys) console.keyDown(key);
}

} // namespace tsbox
