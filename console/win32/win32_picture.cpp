/*
 * Encodes the page as a PNG and stores it in two stages, first under a temporary name and then by
 * a move to its final one. Both names lie in the same folder, so the move is a plain rename. Each
 * failure comes back as text in the result.
 */
#include "console/win32/win32_picture.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "console/frontend/colours.h"
#include "console/frontend/picture_name.h"
#include "console/frontend/printable.h"
#include "console/frontend/snapshot.h"
#include "console/frontend/win32_text.h"
#include "console/page.h"

namespace tsbox {

namespace {

std::wstring picturesFolder(std::string& why) {
    wchar_t* path = nullptr;
    const HRESULT result =
        ::SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path);
    // An empty string stands for failure, and the caller tests for that. The path is freed in
    // either case, as CoTaskMemFree accepts null.
    std::wstring folder = SUCCEEDED(result) && path ? std::wstring(path) : std::wstring();
    ::CoTaskMemFree(path);
    if (folder.empty()) why = "no Pictures folder: " + systemMessage(static_cast<DWORD>(result));
    return folder;
}

} // namespace

SavedPicture saveWindowPicture(const Page& page) {
    std::string why;
    const std::wstring folder = picturesFolder(why);
    if (folder.empty()) return {false, why};
    // Encoded before a file exists, so an exception here leaves nothing on the disk.
    const std::vector<unsigned char> png = pagePng(page, kScreenColours);

    // A new temporary file of a name of its own, never an entry that is there.
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t name[64];
        // The process id keeps two running programs apart, and the attempt number changes the name
        // after a clash. The last four digits wrap: a tick count ending in ffff gives 0000 on the
        // next attempt.
        std::swprintf(name, 64, L"\\.tsbox-%08lx%04x.tmp", ::GetCurrentProcessId(),
                      static_cast<unsigned>(::GetTickCount64() + attempt) & 0xFFFF);
        temporary = folder + name;
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        // Only a taken name is worth another attempt; other errors end the loop.
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        return {false, printable(narrow(folder)) + ": " + systemMessage(::GetLastError())};
    }
    DWORD written = 0;
    // WriteFile can succeed with fewer bytes than asked, so the count is compared as well.
    const bool wrote =
        ::WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr) &&
        written == png.size();
    const DWORD writeError = ::GetLastError();
    // The file was opened without sharing, so it must be closed before it can be moved.
    const bool closed = ::CloseHandle(file);
    if (!wrote || !closed) {
        ::DeleteFileW(temporary.c_str());
        return {false, printable(narrow(folder)) + ": " +
                           systemMessage(wrote ? ::GetLastError() : writeError)};
    }

    // The first free name for this second; a name that is taken (by anything: a file, a link,
    // a folder) is never replaced.
    const std::time_t now = std::time(nullptr);
    // The time is read once, so that only n varies from name to name.
    std::tm local{};
    localtime_s(&local, &now);
    for (int n = 1; n <= 1000; ++n) {
        const std::wstring target = folder + L"\\" + widen(pictureName(local, n));
        // Without a replace flag the move itself fails on a taken name, so testing and claiming
        // the name are one step.
        if (::MoveFileExW(temporary.c_str(), target.c_str(), 0)) {
            return {true, printable(narrow(target))};
        }
        // Kept now, because DeleteFileW may change the last error.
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
