#pragma once
// The program's one PNG writer, in every build: an 8-bit image, greyscale or with a palette, its
// rows unfiltered. Its data are deflated by zlib where the build has it (the window and the
// runner on Debian), else they stand in stored (uncompressed) deflate blocks (the builds for
// the browser, node and Windows). Any PNG reader decodes it to exactly the pixels given.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tsbox {

enum class PngData {
    kBest,   // deflated where the build can, else stored
    kStored, // stored blocks, whatever the build
};

// Whether this build deflates (kBest is not kStored).
bool pngDeflates();

// Fills row y (0 ... height - 1) of the image: width bytes, one a pixel.
using PngRows = std::function<void(int y, std::uint8_t* row)>;

// The whole file for a width x height image, one byte a pixel: a grey level (0 black ... 255
// white) without a palette, else an index into it (at most 256 colours, red, green, blue). The
// rows are asked for one at a time, in order.
std::string encodePng(int width, int height, const PngRows& rows,
                      std::span<const std::array<std::uint8_t, 3>> palette = {},
                      PngData data = PngData::kBest);

// The same from the pixels row by row.
std::string encodePng(const std::uint8_t* pixels, int width, int height,
                      std::span<const std::array<std::uint8_t, 3>> palette = {},
                      PngData data = PngData::kBest);

// The greyscale form.
inline std::string encodeGreyPng(const std::uint8_t* pixels, int width, int height,
                                 PngData data = PngData::kBest) {
    return encodePng(pixels, width, height, {}, data);
}

// The checksums of the format, exposed for their tests: CRC-32 (of a chunk's type and data) and
// Adler-32 (of the zlib stream's uncompressed data).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

} // namespace tsbox
