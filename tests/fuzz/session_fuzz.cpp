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
    static const Key kSpecial[] = {
        Key::character(13), Key::character(8),  Key::character(9),  Key::character(27),
        Key::extended(75),  Key::extended(77),  Key::extended(71),  Key::extended(79),
        Key::extended(82),  Key::extended(83),  Key::extended(72),  Key::extended(80),
        Key::extended(115), Key::extended(116), Key::extended(117), Key::extended(133)};
    if (b >= 32 && b <= 126) return Key::character(b);
    if (b < 16) return kSpecial[b];
    if (b < 26) return Key::extended(static_cast<std::uint8_t>(59 + (b - 16))); // F1..F10
    if (b < 56) return Key::extended(static_cast<std::uint8_t>(84 + (b - 26))); // modified
    return Key::character(13);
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
        } else if (data[i] != 3) { // Ctrl+C would only end the run early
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
