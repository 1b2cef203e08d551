#pragma once
// What a key means, in words, for the key tables' failure messages.
#include <string>

#include "console/frontend/key_rules.h"

namespace tsbox::test_support {

inline std::string describe(const KeyMeaning& k) {
    switch (k.kind) {
    case KeyMeaning::Kind::kLeftToSystem:
        return "left to the system";
    case KeyMeaning::Kind::kNothing:
        return "taken, nothing";
    case KeyMeaning::Kind::kTypesText:
        return "its text follows";
    case KeyMeaning::Kind::kCommand:
        return "command " + std::to_string(static_cast<int>(k.command));
    case KeyMeaning::Kind::kKeystroke:
        break;
    }
    return k.key.isExtended() ? "scan " + std::to_string(k.key.scan)
                              : "code " + std::to_string(k.key.code);
}

} // namespace tsbox::test_support
