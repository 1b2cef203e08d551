// Fuzz target: whole sessions typed from arbitrary bytes. Each byte picks a keystroke (printable
// characters, the editing keys, the function keys with and without modifiers); a 0 byte ends a
// batch, so batches arrive at different waits. Every run must end normally.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "console/console.h"
#include "console/runner/headless.h"
#include "console/runner/key_script.h"
#include "core/program.h"

namespace {

tsbox::Key keyFor(std::uint8_t b) {
    using tsbox::Key;
    namespace code = tsbox::code;
    namespace scan = tsbox::scan;
    static const Key kSpecial[] = {Key::character(code::kEnter),   Key::character(code::kBackspace),
                                   Key::character(code::kTab),     Key::character(code::kEsc),
                                   Key::extended(scan::kLeft),     Key::extended(scan::kRight),
                                   Key::extended(scan::kHome),     Key::extended(scan::kEnd),
                                   Key::extended(scan::kIns),      Key::extended(scan::kDel),
                                   Key::extended(scan::kUp),       Key::extended(scan::kDown),
                                   Key::extended(scan::kCtrlLeft), Key::extended(scan::kCtrlRight),
                                   Key::extended(scan::kCtrlEnd),  Key::extended(scan::kF11)};
    if (b >= 32 && b <= 126) return Key::character(b);
    if (b < 16) return kSpecial[b];
    // F1..F10, then the same with Shift, Ctrl and Alt.
    if (b < 26) return Key::extended(tsbox::functionKeyScan(b - 16 + 1, tsbox::Modifier::kNone));
    if (b < 56) {
        static constexpr tsbox::Modifier kModifiers[] = {
            tsbox::Modifier::kShift, tsbox::Modifier::kCtrl, tsbox::Modifier::kAlt};
        const int i = b - 26;
        return Key::extended(tsbox::functionKeyScan(i % 10 + 1, kModifiers[i / 10]));
    }
    return Key::character(code::kEnter);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    std::vector<tsbox::ScriptItem> items;
    tsbox::ScriptItem batch;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            items.push_back(batch);
            batch.keys.clear();
        } else if (data[i] != tsbox::code::kCtrlC) { // Ctrl+C would only end the run early
            batch.keys.push_back(keyFor(data[i]));
        }
    }
    items.push_back(batch);
    std::ostringstream out, err;
    tsbox::HeadlessPresentation presentation(
        std::move(items), [](const std::string&, const tsbox::Page&) {}, out, err);
    tsbox::Console console(presentation);
    const int status = tsbox::runProgram(console); // a fault escapes and is reported
    if (status != 0 && status != 130) std::abort();
    return 0;
}
