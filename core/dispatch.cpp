#include "core/session.h"

namespace tsbox {

void FunctionKeyDispatch::functionKeyPressed(int key) {
    if (key < 1 || key > 10) return;
    // A mark, not a count: presses before the handler starts count as one.
    if (!pending_[key]) {
        pending_[key] = true;
        stamp_[key] = interval_;
    }
}

bool FunctionKeyDispatch::service(Session& session) {
    // Presses from here on fall in the next interval.
    const std::uint64_t now = interval_++;
    int chosen = 0;
    for (int k = 1; k <= 10; ++k) {
        if (!pending_[k] || held_[k] || !handlers_[k - 1] || stamp_[k] > now) continue;
        // Earlier intervals first; within one interval, ascending key number.
        if (chosen == 0 || stamp_[k] < stamp_[chosen]) chosen = k;
    }
    if (chosen == 0) return false;
    pending_[chosen] = false;
    held_[chosen] = true;
    // The hold ends however the handler ends, also when it is abandoned by going back to the
    // main loop or by the end of the run.
    struct Hold {
        bool& held;
        ~Hold() { held = false; }
    } hold{held_[chosen]};
    handlers_[chosen - 1](session);
    return true;
}

} // namespace tsbox
