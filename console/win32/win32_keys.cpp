/*
 * Turns a Windows key code into a neutral key, keeping no state between calls. The code is tried
 * against the two number ranges, then the table of shared codes, then the single named keys; what
 * is left is decided by whether the layout gives the key a character.
 */
#include "console/win32/win32_keys.h"

namespace tsbox::win32 {

namespace {

// The keys that share their codes between the grey block (extended) and the keypad with Num
// Lock off (not extended): the grey key, and the keypad key.
struct SharedKey {
    unsigned virtualKey;
    NeutralKey grey;
    NeutralKey keypad;
};
constexpr SharedKey kShared[] = {
    {vk::kInsert, NeutralKey::kInsert, NeutralKey::kKeypad0},
    {vk::kEnd, NeutralKey::kEnd, NeutralKey::kKeypad1},
    {vk::kDown, NeutralKey::kDown, NeutralKey::kKeypad2},
    {vk::kNext, NeutralKey::kPageDown, NeutralKey::kKeypad3},
    {vk::kLeft, NeutralKey::kLeft, NeutralKey::kKeypad4},
    {vk::kClear, NeutralKey::kOther, NeutralKey::kKeypad5},
    {vk::kRight, NeutralKey::kRight, NeutralKey::kKeypad6},
    {vk::kHome, NeutralKey::kHome, NeutralKey::kKeypad7},
    {vk::kUp, NeutralKey::kUp, NeutralKey::kKeypad8},
    {vk::kPrior, NeutralKey::kPageUp, NeutralKey::kKeypad9},
    {vk::kDelete, NeutralKey::kDelete, NeutralKey::kKeypadPoint},
};

} // namespace

NeutralKey neutralKeyOf(unsigned v, bool extended, bool typesCharacter) {
    if (v >= vk::kF1 && v <= vk::kF12) {
        // Needs F1 to F12 to be consecutive in NeutralKey too: 0x79 is 9 past kF1 and so gives
        // kF10.
        return static_cast<NeutralKey>(static_cast<unsigned>(NeutralKey::kF1) + (v - vk::kF1));
    }
    if (v >= vk::kNumpad0 && v <= vk::kNumpad9) {
        // The keypad digits must be consecutive in the same way: 0x67 less 0x60 is 7, which gives
        // kKeypad7.
        return static_cast<NeutralKey>(static_cast<unsigned>(NeutralKey::kKeypad0) +
                                       (v - vk::kNumpad0));
    }
    for (const SharedKey& k : kShared) {
        // The extended flag matters only here: code 0x23 is End with it and keypad 1 without.
        if (k.virtualKey == v) return extended ? k.grey : k.keypad;
    }
    switch (v) {
    case vk::kDecimal:
        return NeutralKey::kKeypadPoint;
    case vk::kReturn: // the keypad's Enter is the extended one
        return NeutralKey::kEnter;
    case vk::kBack:
        return NeutralKey::kBackspace;
    case vk::kTab:
        return NeutralKey::kTab;
    case vk::kEscape:
        return NeutralKey::kEscape;
    case vk::kSnapshot:
        return NeutralKey::kPrintScreen;
    case vk::kSpace:
    case vk::kMultiply:
    case vk::kAdd:
    case vk::kSubtract:
    case vk::kDivide:
        // These count as typing keys whatever typesCharacter says.
        return NeutralKey::kTyping;
    default:
        return typesCharacter ? NeutralKey::kTyping : NeutralKey::kOther;
    }
}

} // namespace tsbox::win32
