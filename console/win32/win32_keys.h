#pragma once
// The Windows window's keyboard as the front ends' shared key rules see it: a flat table from
// Windows' virtual-key codes (with the extended-key flag, which tells the grey cursor keys from
// the keypad's) to the neutral keys. Plain code without Windows' headers, so it is tested on
// every build.
#include "console/frontend/key_rules.h"

namespace tsbox::win32 {

// Windows' virtual-key codes that the table names (as winuser.h numbers them).
namespace vk {
inline constexpr unsigned kBack = 0x08, kTab = 0x09, kClear = 0x0C, kReturn = 0x0D, kEscape = 0x1B,
                          kSpace = 0x20, kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24,
                          kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kSnapshot = 0x2C,
                          kInsert = 0x2D, kDelete = 0x2E, kNumpad0 = 0x60, kNumpad9 = 0x69,
                          kMultiply = 0x6A, kAdd = 0x6B, kSubtract = 0x6D, kDecimal = 0x6E,
                          kDivide = 0x6F, kF1 = 0x70, kF4 = 0x73, kF12 = 0x7B;
} // namespace vk

// The neutral key of a key-down message. extended: the message's extended-key flag (bit 24 of
// its lParam). typesCharacter: whether the user's layout gives the key a character
// (MapVirtualKey), which makes an otherwise unnamed key a typing key.
NeutralKey neutralKeyOf(unsigned virtualKey, bool extended, bool typesCharacter);

} // namespace tsbox::win32
