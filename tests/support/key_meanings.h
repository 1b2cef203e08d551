/*
 * Wraps the KeyMeaning factories in short helpers and shared constants for stating expectations,
 * and turns a meaning back into text by switching on its kind.
 */
#pragma once
// What a key means: the key tables' short names for the meanings they expect, and the meaning
// in words, for their failure messages.
#include <cstdint>
#include <string>

#include "console/frontend/key_rules.h"

namespace tsbox::test_support {

inline KeyMeaning ch(std::uint8_t c) {
    return KeyMeaning::keystroke(Key::character(c));
}
inline KeyMeaning ext(std::uint8_t s) {
    return KeyMeaning::keystroke(Key::extended(s));
}
// Being inline, these constants have one definition however many test sources include the header.
inline const KeyMeaning kLeft = KeyMeaning::leftToSystem();
inline const KeyMeaning kNothing = KeyMeaning::nothing();
inline const KeyMeaning kText = KeyMeaning::typesText();
inline const KeyMeaning kFull = KeyMeaning::of(FrontEndCommand::kFullScreen);
inline const KeyMeaning kSave = KeyMeaning::of(FrontEndCommand::kSaveScreen);
inline const KeyMeaning kLeave = KeyMeaning::of(FrontEndCommand::kLeaveFocus);

inline std::string describe(const KeyMeaning& k) {
    switch (k.kind) {
    case KeyMeaning::Kind::kLeftToSystem:
        return "left to the system";
    case KeyMeaning::Kind::kNothing:
        return "taken, nothing";
    case KeyMeaning::Kind::kTypesText:
        return "its text follows";
    case KeyMeaning::Kind::kCommand:
        // Commands print as their enumerator's number, so reordering FrontEndCommand changes the
        // text.
        return "command " + std::to_string(static_cast<int>(k.command));
    // Leaves the switch because a keystroke's text depends on its key, not on the kind alone.
    case KeyMeaning::Kind::kKeystroke:
        break;
    }
    // The prefix keeps equal numbers apart: ext(72) reads "scan 72", ch(72) "code 72".
    return k.key.isExtended() ? "scan " + std::to_string(k.key.scan)
                              : "code " + std::to_string(k.key.code);
}

} // namespace tsbox::test_support
