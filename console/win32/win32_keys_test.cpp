#include "console/win32/win32_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace tsbox::win32 {
namespace {

struct TableCase {
    unsigned virtualKey;
    bool extended;
    bool typesCharacter;
    NeutralKey key;
};

// The grey keys and the keypad share their codes and differ by the extended flag; letters,
// digits and punctuation are typing keys by the layout's word.
TEST(Win32Keys, FlatTable) {
    const TableCase cases[] = {
        {vk::kF1, false, false, NeutralKey::kF1},
        {vk::kF1 + 9, false, false, NeutralKey::kF10},
        {vk::kF12, false, false, NeutralKey::kF12},
        {vk::kEnd, true, false, NeutralKey::kEnd},
        {vk::kEnd, false, false, NeutralKey::kKeypad1},
        {vk::kInsert, true, false, NeutralKey::kInsert},
        {vk::kInsert, false, false, NeutralKey::kKeypad0},
        {vk::kDelete, true, false, NeutralKey::kDelete},
        {vk::kDelete, false, false, NeutralKey::kKeypadPoint},
        {vk::kClear, false, false, NeutralKey::kKeypad5},
        {vk::kPrior, true, false, NeutralKey::kPageUp},
        {vk::kPrior, false, false, NeutralKey::kKeypad9},
        {vk::kNumpad0, false, true, NeutralKey::kKeypad0},
        {vk::kNumpad9, false, true, NeutralKey::kKeypad9},
        {vk::kDecimal, false, true, NeutralKey::kKeypadPoint},
        {vk::kReturn, false, false, NeutralKey::kEnter},
        {vk::kReturn, true, false, NeutralKey::kEnter},
        {vk::kBack, false, false, NeutralKey::kBackspace},
        {vk::kTab, false, false, NeutralKey::kTab},
        {vk::kEscape, false, false, NeutralKey::kEscape},
        {vk::kSnapshot, true, false, NeutralKey::kPrintScreen},
        {vk::kAdd, false, true, NeutralKey::kTyping},
        {vk::kSpace, false, true, NeutralKey::kTyping},
        {'C', false, true, NeutralKey::kTyping},
        {'7', false, true, NeutralKey::kTyping},
        {0xBE, false, true, NeutralKey::kTyping}, // the main block's point
        {0x10, false, false, NeutralKey::kOther}, // Shift
        {0x5B, true, false, NeutralKey::kOther},  // the Windows key
    };
    for (const TableCase& c : cases) {
        EXPECT_EQ(neutralKeyOf(c.virtualKey, c.extended, c.typesCharacter), c.key)
            << "virtual key " << c.virtualKey << (c.extended ? " extended" : "");
    }
}

// A key-down as the window builds it (its WM_CHAR to follow), through the shared rules.
KeyEvent keyDown(unsigned virtualKey, bool extended, char32_t own, KeyModifiers m = {}) {
    KeyEvent e;
    e.key = neutralKeyOf(virtualKey, extended, own != 0);
    e.character = own;
    e.modifiers = m;
    e.textFollows = true;
    return e;
}

std::vector<Key> keystrokes(const std::vector<KeyMeaning>& meanings) {
    std::vector<Key> keys;
    for (const KeyMeaning& m : meanings) {
        if (m.kind == KeyMeaning::Kind::kKeystroke) keys.push_back(m.key);
    }
    return keys;
}

// The window's messages as they come: the keypad with Num Lock on (digits and a point, even
// where the layout's decimal key gives a comma) and off (cursor keys, no WM_CHAR), Ctrl+C by the
// key's own character, AltGr's characters typed, Left Alt's not.
TEST(Win32Keys, MessagesThroughTheRules) {
    SplitKeyInput input;
    std::vector<Key> typed;
    const auto add = [&typed](const std::vector<KeyMeaning>& meanings) {
        for (const Key& k : keystrokes(meanings)) typed.push_back(k);
    };
    add(input.keyDown(keyDown(vk::kNumpad0 + 1, false, '1')));
    add(input.character('1'));
    add(input.keyDown(keyDown(vk::kDecimal, false, ',')));
    add(input.character(','));
    add(input.keyDown(keyDown(vk::kEnd, false, 0))); // Num Lock off: no character follows
    add(input.flush());
    add(input.keyDown(keyDown('C', false, 'c', {.ctrl = true})));
    add(input.character(3)); // the control code that WM_CHAR brings for Ctrl+C
    add(input.keyDown(keyDown('Q', false, 'q', {.ctrl = true, .alt = true, .altGr = true})));
    add(input.character('@'));
    add(input.keyDown(keyDown('X', false, 'x', {.alt = true})));
    add(input.flush());
    add(input.keyDown(keyDown(vk::kEnd, true, 0, {.ctrl = true})));
    const std::vector<Key> expected = {Key::character('1'),       Key::character('.'),
                                       Key::extended(scan::kEnd), Key::character(code::kCtrlC),
                                       Key::character('@'),       Key::extended(scan::kCtrlEnd)};
    EXPECT_EQ(typed, expected);
}

} // namespace
} // namespace tsbox::win32
