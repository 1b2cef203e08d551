#include "console/runner/headless.h"

#include "console/console.h"

namespace tsbox {

void HeadlessPresentation::waitForInput(Console& console) {
    ++waits_;
    while (next_ < items_.size() && items_[next_].kind != ScriptItem::Kind::kKeys) {
        const ScriptItem& item = items_[next_++];
        const int page =
            item.kind == ScriptItem::Kind::kSnapPage ? item.page : console.visiblePage();
        sink_(item.name, console.page(page));
    }
    if (next_ == items_.size()) {
        err_ << "end of script\n" << std::flush;
        throw EndRun{0};
    }
    for (const Key& key : items_[next_++].keys) console.keyDown(key);
}

} // namespace tsbox
