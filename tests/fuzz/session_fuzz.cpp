// Fuzz target: whole sessions typed from arbitrary bytes (up to 64 KiB). A 0 byte ends a batch,
// so batches arrive at different waits; every other byte is one keystroke:
//   32..126     the printable characters
//   10, 13      Enter          8 Backspace     9 Tab     27 Esc
//   1..7, 11, 12, 14..23   the editing and cursor keys, F11, F12 (see kControls)
//   24..26, 28..31, 127    control characters typed as they are
//   128..175    F1..F10 with and without Shift, Ctrl and Alt, then F11 and F12 with them
//   176..255    the characters of those codes (<Code N> in a script)
// Ctrl+C (3) is skipped: it would only end the run early. Every run must end normally.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/runner/key_script.h"
#include "core/program.h"
#include "tests/support/headless_console.h"

namespace {

using tsbox::Key;
namespace code = tsbox::code;
namespace scan = tsbox::scan;

Key keyFor(std::uint8_t b) {
    static constexpr Key kControls[32] = {
        Key{}, // 0 ends a batch
        Key::extended(scan::kLeft),
        Key::extended(scan::kRight),
        Key{}, // 3 (Ctrl+C) is skipped
        Key::extended(scan::kHome),
        Key::extended(scan::kEnd),
        Key::extended(scan::kIns),
        Key::extended(scan::kDel),
        Key::character(code::kBackspace), // 8
        Key::character(code::kTab),
        Key::character(code::kEnter), // 10
        Key::extended(scan::kUp),
        Key::extended(scan::kDown),
        Key::character(code::kEnter), // 13
        Key::extended(scan::kCtrlLeft),
        Key::extended(scan::kCtrlRight),
        Key::extended(scan::kCtrlEnd), // 16
        Key::extended(scan::kCtrlHome),
        Key::extended(scan::kPageUp),
        Key::extended(scan::kPageDown),
        Key::extended(scan::kF11), // 20
        Key::extended(scan::kF12),
        Key::extended(scan::kCtrlPageUp),
        Key::extended(scan::kCtrlPageDown),
        Key::character(1), // 24: control characters typed as they are
        Key::character(2),
        Key::character(4),
        Key::character(code::kEsc), // 27
        Key::character(5),
        Key::character(6),
        Key::character(7),
        Key::character(31),
    };
    if (b < 32) return kControls[b];
    if (b <= 126) return Key::character(b);
    if (b == 127) return Key::character(127);
    if (b < 168) {
        const int i = b - 128; // 0..39: F1..F10 plain, Shift, Ctrl, Alt
        return Key::extended(
            tsbox::functionKeyScan(i % 10 + 1, static_cast<tsbox::Modifier>(i / 10)));
    }
    if (b < 176) {
        const int i = b - 168; // 0..7: F11, F12 plain, Shift, Ctrl, Alt
        return Key::extended(
            tsbox::functionKeyScan(i % 2 + 11, static_cast<tsbox::Modifier>(i / 2)));
    }
    return Key::character(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    tsbox::KeyScript script;
    std::vector<Key> batch;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            script.addKeys(0, batch);
            batch.clear();
        } else if (data[i] != code::kCtrlC) {
            batch.push_back(keyFor(data[i]));
        }
    }
    script.addKeys(0, batch);
    tsbox::test_support::HeadlessConsole h(std::move(script));
    const int status = tsbox::runProgram(h.console); // a fault escapes and is reported
    if (status != 0 && status != 130) std::abort();
    return 0;
}
