/*
 * Turns a page into files: its text grid as lines and its pixels as an 8-bit greyscale PNG. The
 * build picks one of two PNG writers, one encoding the whole picture in memory and one feeding
 * libpng a row at a time. Both map a nonzero pixel to 255 and zero to 0, and every write failure
 * ends in an exception naming the path.
 */
#include "console/runner/snapshot.h"

#if !defined(TSBOX_WITHOUT_LIBPNG)
#include <png.h>
#endif

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "console/page.h"
#include "console/runner/png_writer.h"

namespace tsbox {

std::string pageText(const Page& page) {
    std::string out;
    // Room for 80 characters and a line end in each of 25 rows, 2025 in all; rows and columns
    // count from 1.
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
    // Closing flushes the stream, so the one check below catches a failed open, write or flush.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

#if defined(TSBOX_WITHOUT_LIBPNG)

// Builds without libpng (the runner compiled for node) write the file themselves, uncompressed.
void writePagePng(const Page& page, const std::filesystem::path& path) {
    std::vector<std::uint8_t> grey(Page::kWidth * Page::kHeight);
    const std::uint8_t* pixels = page.pixelData();
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = pixels[i] ? 255 : 0;
    const std::string file = encodeGreyPng(grey.data(), Page::kWidth, Page::kHeight);
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

#else

void writePagePng(const Page& page, const std::filesystem::path& path) {
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Either allocation may have failed; the destroy call accepts null for both.
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path.string() + ": out of memory");
    }
    std::vector<png_byte> row(Page::kWidth);
    // libpng reports errors by jumping back here. The row is built before this point so that the
    // jump skips no destructor, and the structs are freed by hand because no owner does it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path.string());
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, Page::kWidth, Page::kHeight, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::uint8_t* pixels = page.pixelData();
    for (int y = 0; y < Page::kHeight; ++y) {
        for (int x = 0; x < Page::kWidth; ++x) row[x] = pixels[y * Page::kWidth + x] ? 255 : 0;
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // FileCloser drops the result of fclose, so buffered bytes are flushed here, where a full disk
    // can still be reported.
    if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path.string());
}

#endif

} // namespace tsbox
