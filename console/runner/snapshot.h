#pragma once
// Snapshots of a page: the pixels as a 720 x 348 greyscale PNG (lit white, dark black) and the
// text grid as 25 lines of exactly 80 characters.
#include <filesystem>
#include <string>

namespace tsbox {

class Page;

std::string pageText(const Page& page);
// Throws std::runtime_error when the file cannot be written.
void writePagePng(const Page& page, const std::filesystem::path& path);
void writePageText(const Page& page, const std::filesystem::path& path);

} // namespace tsbox
