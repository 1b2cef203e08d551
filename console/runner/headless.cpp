/*
 * Plays the script at the pace of the program's own waits, with one reader that moves forward
 * through snapshots and key batches.
 */
#include "console/runner/headless.h"

#include <cerrno>
#include <cstring>

#include "console/console.h"
#include "console/frontend/command_line.h"

namespace tsbox {

void HeadlessPresentation::waitForInput(Console& console) {
    ++waits_;
    std::string name;
    while (!next_.atEnd() && next_.kind() != ScriptItem::Kind::kKeys) {
        // The visible page is looked up now, at the wait, not when the script was parsed.
        const int page =
            next_.page() == KeyScript::kVisiblePage ? console.visiblePage() : next_.page();
        name.assign(next_.name());
        next_.next();
        try {
            sink_(name, console.page(page));
        } catch (const OutputError& error) {
            throw EndRun::failed(kUsageStatus, error.what());
        }
    }
    // Tested after the snapshots, so those behind the last key batch are still taken.
    if (next_.atEnd()) {
        err_ << "end of script\n" << std::flush;
        throw EndRun::finished();
    }
    const auto keys = next_.keys();
    next_.next();
    for (const Key& key : keys) console.keyDown(key);
}

void HeadlessPresentation::beep() {
    // Cleared so that an older error is not reported as the cause.
    errno = 0;
    out_ << "beep\n" << std::flush;
    if (!out_) {
        const int error = errno;
        throw EndRun::failed(kUsageStatus,
                             std::string("cannot write standard output") +
                                 (error != 0 ? std::string(": ") + std::strerror(error) : ""));
    }
}

} // namespace tsbox
