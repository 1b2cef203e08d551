// Fuzz target: the key-script parser on arbitrary bytes (up to 64 KiB). Every input is either a
// script whose steps keep to the language (lines in order, key batches of at least one key,
// plain snapshot names short enough for a file name, pages 0 or 1) or an error on one of its
// lines; and the message about it, as the runner shows it, holds no control character.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/frontend/printable.h"
#include "console/runner/key_script.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// No byte a terminal acts on: C0, DEL, and C1 written in UTF-8.
bool harmless(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const auto parsed = tsbox::parseKeyScript(text);
    if (const auto* error = std::get_if<tsbox::ScriptError>(&parsed)) {
        check(error->line >= 1 && error->line <= lines);
        check(!error->message.empty());
        check(harmless(tsbox::printable("script:1: " + error->message)));
        return 0;
    }
    const auto& script = std::get<tsbox::KeyScript>(parsed);
    int last = 0;
    std::size_t steps = 0;
    for (tsbox::KeyScript::Reader r(script); !r.atEnd(); r.next(), ++steps) {
        check(r.line() > last && r.line() <= lines);
        last = r.line();
        switch (r.kind()) {
        case tsbox::ScriptItem::Kind::kKeys:
            check(!r.keys().empty() && r.name().empty());
            break;
        case tsbox::ScriptItem::Kind::kSnapVisible:
            check(r.page() == tsbox::KeyScript::kVisiblePage);
            [[fallthrough]];
        case tsbox::ScriptItem::Kind::kSnapPage:
            check(tsbox::isPlainSnapshotName(r.name()) &&
                  r.name().size() <= tsbox::maxSnapshotNameLength() && r.keys().empty());
            check(r.kind() == tsbox::ScriptItem::Kind::kSnapVisible || r.page() == 0 ||
                  r.page() == 1);
            break;
        }
    }
    check(steps == script.size());
    check(harmless(tsbox::printable(text)));
    return 0;
}
