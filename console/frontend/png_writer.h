#pragma once
// A PNG file written by the program itself, for builds without a PNG library: an 8-bit
// greyscale image whose data stand in stored (uncompressed) deflate blocks. Any PNG reader
// decodes it to exactly the pixels given.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tsbox {

// The whole file for a width x height image, row by row, one byte a pixel (0 black ... 255 white).
std::string encodeGreyPng(const std::uint8_t* pixels, int width, int height);

// The checksums of the format, exposed for their tests: CRC-32 (of a chunk's type and data) and
// Adler-32 (of the zlib stream's uncompressed data).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

} // namespace tsbox
