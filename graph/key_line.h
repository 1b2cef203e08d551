#pragma once
// The key-label line at the foot of the screen: the name of each function key over its slot,
// F1 on the left to F10 on the right, one entry per key of the function-key table
// (functionKeyTable, core/program.cpp). A new calculation on a spare key (F3, F7) is a label
// here and a handler there.
#include <array>
#include <string_view>

namespace tsbox {

struct KeyLabel {
    int column = 0;           // where the label starts on row 25 (its slot's column, or just after)
    std::string_view label;   // empty: a key without a label
    bool isUnitLabel = false; // the label is the unit in which Vas is typed ("CU FT", "CU LT")
};

inline constexpr int kKeyLineRow = 25;
// Where the line starts and ends (columns 3 ... 78): blanks fill it between the labels.
inline constexpr int kKeyLineFirstColumn = 3;

// The cell where the unit label stands: the unit switch prints it there again.
inline constexpr int kUnitLabelRow = kKeyLineRow;
inline constexpr int kUnitLabelColumn = 60;

inline constexpr std::array<KeyLabel, 10> kKeyLine{{
    {3, "VENTED"},                // F1
    {11, "SEALED"},               // F2
    {19, ""},                     // F3
    {28, "SPL"},                  // F4
    {35, "PORT"},                 // F5
    {44, "SIZES"},                // F6
    {51, ""},                     // F7
    {kUnitLabelColumn, "", true}, // F8
    {67, "CLEAR"},                // F9
    {75, "EXIT"},                 // F10
}};

} // namespace tsbox
