#include "console/win32/win32_picture.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "console/frontend/png_writer.h"
#include "console/frontend/printable.h"
#include "console/frontend/win32_text.h"
#include "console/page.h"

namespace tsbox {

namespace {

void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

std::uint32_t chunkCrc(const std::string& file, std::size_t typeAt, std::size_t length) {
    return crc32(reinterpret_cast<const std::uint8_t*>(file.data()) + typeAt, length + 4);
}

std::wstring picturesFolder(std::string& why) {
    wchar_t* path = nullptr;
    const HRESULT result =
        ::SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path);
    std::wstring folder = SUCCEEDED(result) && path ? std::wstring(path) : std::wstring();
    ::CoTaskMemFree(path);
    if (folder.empty()) why = "no Pictures folder: " + systemMessage(static_cast<DWORD>(result));
    return folder;
}

} // namespace

std::string twoColourPng(const Page& page, unsigned long darkRgb, unsigned long litRgb) {
    // An indexed PNG with a palette of two: the grey writer's file, its pixels the palette's
    // indices, with the colour type made "indexed" and the palette put in after the header.
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(Page::kWidth) * Page::kHeight);
    const std::uint8_t* pixels = page.pixelData();
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = pixels[i] ? 1 : 0;
    std::string file = encodeGreyPng(indices.data(), Page::kWidth, Page::kHeight);
    // The signature (8), then IHDR: length (4), type (4), width, height, bit depth, colour type.
    constexpr std::size_t kHeaderType = 12;
    constexpr std::size_t kHeaderLength = 13;
    file[kHeaderType + 4 + 9] = 3; // indexed colour
    std::string crc;
    putBigEndian(crc, chunkCrc(file, kHeaderType, kHeaderLength));
    file.replace(kHeaderType + 4 + kHeaderLength, 4, crc);

    std::string palette;
    putBigEndian(palette, 6);
    palette += "PLTE";
    for (const unsigned long rgb : {darkRgb, litRgb}) {
        palette += static_cast<char>((rgb >> 16) & 0xFF);
        palette += static_cast<char>((rgb >> 8) & 0xFF);
        palette += static_cast<char>(rgb & 0xFF);
    }
    putBigEndian(palette, chunkCrc(palette, 4, 6));
    file.insert(kHeaderType + 4 + kHeaderLength + 4, palette);
    return file;
}

std::string pictureName(const std::tm& t, int n) {
    char name[64];
    std::snprintf(name, sizeof name, "tsbox-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string text = name;
    if (n > 1) {
        text += '-';
        text += std::to_string(n);
    }
    text += ".png";
    return text;
}

SavedPicture saveWindowPicture(const Page& page) {
    std::string why;
    const std::wstring folder = picturesFolder(why);
    if (folder.empty()) return {false, why};
    const std::string png = twoColourPng(page, 0x000000, 0xFFB000);

    // A new temporary file of a name of its own, never an entry that is there.
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t name[64];
        std::swprintf(name, 64, L"\\.tsbox-%08lx%04x.tmp", ::GetCurrentProcessId(),
                      static_cast<unsigned>(::GetTickCount64() + attempt) & 0xFFFF);
        temporary = folder + name;
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        return {false, printable(narrow(folder)) + ": " + systemMessage(::GetLastError())};
    }
    DWORD written = 0;
    const bool wrote =
        ::WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr) &&
        written == png.size();
    const DWORD writeError = ::GetLastError();
    const bool closed = ::CloseHandle(file);
    if (!wrote || !closed) {
        ::DeleteFileW(temporary.c_str());
        return {false, printable(narrow(folder)) + ": " +
                           systemMessage(wrote ? ::GetLastError() : writeError)};
    }

    // The first free name for this second; a name that is taken (by anything: a file, a link,
    // a folder) is never replaced.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    for (int n = 1; n <= 1000; ++n) {
        const std::wstring target = folder + L"\\" + widen(pictureName(local, n));
        if (::MoveFileExW(temporary.c_str(), target.c_str(), 0)) {
            return {true, printable(narrow(target))};
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS &&
            error != ERROR_ACCESS_DENIED) {
            ::DeleteFileW(temporary.c_str());
            return {false, printable(narrow(target)) + ": " + systemMessage(error)};
        }
    }
    ::DeleteFileW(temporary.c_str());
    return {false, "every name for this second is taken"};
}

} // namespace tsbox
