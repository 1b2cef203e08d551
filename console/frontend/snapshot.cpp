#include "console/frontend/snapshot.h"

#if !defined(TSBOX_WITHOUT_LIBPNG)
#include <png.h>
#include <zlib.h>
#endif

#include <cstdint>
#include <new>
#include <stdexcept>

#include "console/frontend/png_writer.h"
#include "console/page.h"

namespace tsbox {

std::string pageText(const Page& page) {
    std::string out;
    out.reserve((Page::kColumns + 1) * Page::kRows);
    for (int row = 1; row <= Page::kRows; ++row) {
        for (int column = 1; column <= Page::kColumns; ++column) out += page.textAt(row, column);
        out += '\n';
    }
    return out;
}

#if defined(TSBOX_WITHOUT_LIBPNG)

// Builds without libpng (the runner compiled for node) write the file themselves, uncompressed.
std::vector<unsigned char> pagePng(const Page& page) {
    std::vector<std::uint8_t> grey(Page::kWidth * Page::kHeight);
    const std::uint8_t* pixels = page.pixelData();
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = pixels[i] ? 255 : 0;
    const std::string file = encodeGreyPng(grey.data(), Page::kWidth, Page::kHeight);
    return std::vector<unsigned char>(file.begin(), file.end());
}

#else

namespace {

void appendToBuffer(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    bool full = false;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        full = true;
    }
    if (full) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// Greyscale (lit 255, dark 0) without colours; else indexed, 0 dark and 1 lit.
std::vector<unsigned char> encodePage(const Page& page, const PngColours* colours) {
    std::vector<unsigned char> out;
    out.reserve(16 * 1024);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::bad_alloc();
    }
    std::vector<png_byte> row(Page::kWidth);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::bad_alloc(); // the one way writing into memory can fail
    }
    png_set_write_fn(png, &out, appendToBuffer, flushNothing);
    // The screen is long runs of one value: unfiltered rows at zlib's fastest level, with a
    // small hash table, come to twice the size of the default filters and level (some 10 KB) in
    // a sixth of the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_mem_level(png, 4);
    png_set_IHDR(png, info, Page::kWidth, Page::kHeight, 8,
                 colours ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colours) {
        png_color palette[2] = {{colours->dark[0], colours->dark[1], colours->dark[2]},
                                {colours->lit[0], colours->lit[1], colours->lit[2]}};
        png_set_PLTE(png, info, palette, 2);
    }
    const png_byte lit = colours ? 1 : 255;
    png_write_info(png, info);
    const std::uint8_t* pixels = page.pixelData();
    for (int y = 0; y < Page::kHeight; ++y) {
        for (int x = 0; x < Page::kWidth; ++x) row[x] = pixels[y * Page::kWidth + x] ? lit : 0;
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

std::vector<unsigned char> pagePng(const Page& page) {
    return encodePage(page, nullptr);
}

std::vector<unsigned char> pagePng(const Page& page, const PngColours& colours) {
    return encodePage(page, &colours);
}

#endif

} // namespace tsbox
