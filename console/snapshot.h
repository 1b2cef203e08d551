#pragma once
// Snapshots of a page: the pixels as a 720 x 348 PNG and the text grid as 25 lines of exactly 80
// characters. The runner's pictures are 8-bit greyscale, lit white and dark black; the window's
// are the same pixels in its own two colours.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tsbox {

class Page;

// Two colours as red, green, blue.
struct PngColours {
    std::array<std::uint8_t, 3> dark{};
    std::array<std::uint8_t, 3> lit{};
};

std::string pageText(const Page& page);
// Throws std::runtime_error when the file cannot be written.
void writePagePng(const Page& page, const std::filesystem::path& path);
void writePageText(const Page& page, const std::filesystem::path& path);
// The picture in two colours (an indexed PNG) into a file opened for writing; name is the file's
// name for messages. Throws std::runtime_error when it cannot be written; the file stays open.
void writePagePng(const Page& page, std::FILE* file, const PngColours& colours,
                  const std::string& name);

} // namespace tsbox
