/*
 * Writes a page as text or as a PNG, with both PNG overloads sharing one libpng routine. Without
 * colours that routine stores grey levels; with them it stores indexes into a two-entry palette.
 * It flushes the file but leaves closing to whoever opened it: the path overload closes through
 * its unique_ptr, the other leaves the handle to its caller.
 */
#include "console/snapshot.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "console/page.h"

namespace tsbox {
namespace {

// Greyscale (lit 255, dark 0) without colours; else indexed, 0 dark and 1 lit.
void writePng(const Page& page, std::FILE* file, const std::optional<PngColours>& colours,
              const std::string& name) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + name + ": out of memory");
    }
    std::vector<png_byte> row(Page::kWidth);
    // An error inside libpng resumes here with a nonzero result. The row already exists by then,
    // so no destructor is jumped over, and the structs must be freed before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + name);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, Page::kWidth, Page::kHeight, 8,
                 colours ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colours) {
        png_color palette[2] = {{colours->dark[0], colours->dark[1], colours->dark[2]},
                                {colours->lit[0], colours->lit[1], colours->lit[2]}};
        // The palette has to be set before png_write_info, which writes it ahead of the pixels.
        png_set_PLTE(png, info, palette, 2);
    }
    // The byte stored for a lit pixel: palette entry 1, or full white in greyscale. Dark is 0 in
    // both forms.
    const png_byte lit = colours ? 1 : 255;
    png_write_info(png, info);
    const std::uint8_t* pixels = page.pixelData();
    for (int y = 0; y < Page::kHeight; ++y) {
        // Pixels lie row by row, one byte each: x 5 on row 2 is at 2 * 720 + 5 = 1445.
        for (int x = 0; x < Page::kWidth; ++x) row[x] = pixels[y * Page::kWidth + x] ? lit : 0;
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A write that stdio had buffered may fail only now, so success is not reported before the
    // flush.
    if (std::fflush(file) != 0) throw std::runtime_error("cannot write " + name);
}

} // namespace

std::string pageText(const Page& page) {
    std::string out;
    out.reserve((Page::kColumns + 1) * Page::kRows);
    for (int row = 1; row <= Page::kRows; ++row) {
        for (int column = 1; column <= Page::kColumns; ++column) out += page.textAt(row, column);
        out += '\n';
    }
    return out;
}

void writePageText(const Page& page, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << pageText(page);
    // Closed before the test so that an error in the final flush counts too.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writePagePng(const Page& page, const std::filesystem::path& path) {
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path.string());
    writePng(page, file.get(), std::nullopt, path.string());
}

void writePagePng(const Page& page, std::FILE* file, const PngColours& colours,
                  const std::string& name) {
    writePng(page, file, colours, name);
}

} // namespace tsbox
