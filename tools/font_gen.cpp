// Build-time generator: reads a gzipped PSF1 console font (8 pixels wide, 14 rows) and writes a
// C++ source holding the glyph rows of the character codes 32..126, one byte per row, the most
// significant bit the leftmost pixel.
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: font_gen FONT.psf.gz OUT.cpp\n");
        return 2;
    }
    gzFile in = gzopen(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "font_gen: cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> data;
    unsigned char buffer[4096];
    int n;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
    gzclose(in);
    constexpr int kHeight = 14;
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
        std::fprintf(stderr, "font_gen: %s is not a PSF1 font\n", argv[1]);
        return 1;
    }
    if (data[3] != kHeight) {
        std::fprintf(stderr, "font_gen: %s has %d-row glyphs, 14 needed\n", argv[1], data[3]);
        return 1;
    }
    const std::size_t glyphs = (data[2] & 0x01) ? 512 : 256;
    if (data.size() < 4 + glyphs * kHeight) {
        std::fprintf(stderr, "font_gen: %s is truncated\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2]);
    out << "// Generated at build time from " << argv[1] << "; do not edit.\n";
    out << "#include \"console/font.h\"\n\nnamespace tsbox {\n\n";
    out << "const std::uint8_t kFontGlyphs[kFontLast - kFontFirst + 1][kFontHeight] = {\n";
    for (int code = 32; code <= 126; ++code) {
        out << "    {";
        for (int row = 0; row < kHeight; ++row) {
            out << (row ? ", " : "") << static_cast<int>(data[4 + code * kHeight + row]);
        }
        out << "},\n";
    }
    out << "};\n\n}  // namespace tsbox\n";
    return out ? 0 : 1;
}
