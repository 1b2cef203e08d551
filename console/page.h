#pragma once
// One display page: a whole 720 x 348 one-bit image, the text grid laid over it (the character
// last printed in each 9 x 14 cell) and the page's own text cursor. Pure storage and pixel work;
// the printing rules (fit rule, line ends, scrolling) are the Console's.
#include <array>
#include <cstdint>

namespace tsbox {

class Page {
  public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 348;
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;
    static constexpr int kCellWidth = 9;
    static constexpr int kCellHeight = 14;
    static constexpr int kScrollRows = 24; // rows 1..24 scroll; row 25 never moves

    Page() { clear(); }

    bool pixel(int x, int y) const { return pixels_[index(x, y)] != 0; }
    void setPixel(int x, int y, bool lit) { pixels_[index(x, y)] = lit ? 1 : 0; }
    const std::uint8_t* pixelData() const { return pixels_.data(); } // row-major, 0 or 1

    // The character last printed in the cell (row 1..25, column 1..80), a blank if none.
    char textAt(int row, int column) const { return text_[(row - 1) * kColumns + (column - 1)]; }

    // Blanks every pixel and every cell; the cursor goes to row 1, column 1.
    void clear();
    // Draws a character into a cell, replacing every pixel of the cell (the part of row 25 below
    // the screen is dropped).
    void drawCharacter(int row, int column, char c);
    // Inverts the pixels of a cell, or only its lower half.
    void invertCell(int row, int column, bool lowerHalfOnly);
    // Moves text rows 2..24 up to 1..23 (pixel rows 14..335 to 0..321) and darkens row 24.
    void scrollUp();

    int cursorRow = 1;
    int cursorColumn = 1; // 81 means past the end of the row

  private:
    static constexpr int index(int x, int y) { return y * kWidth + x; }
    std::array<std::uint8_t, kWidth * kHeight> pixels_{};
    std::array<char, kColumns * kRows> text_{};
};

} // namespace tsbox
