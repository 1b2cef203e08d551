// The output directory on Windows. The same promises as on Linux, in Windows' terms: the
// directory is held open for the whole run (it cannot be renamed, replaced or removed while the
// run uses it), every name is made under its resolved path, both files of a pair are written as
// new temporary files created exclusively without following a reparse point, and each is moved
// over its name with MoveFileExW(MOVEFILE_REPLACE_EXISTING), which replaces a link or a hard link
// of that name instead of writing through it. Windows cannot exchange two entries, so a pair is
// replaced by two moves, after checking that nothing stands in the way of either.
// Ctrl+C, Ctrl+Break and closing the console wait for a pair's moves, remove the temporary files
// and end the run as the console's own handler does.
#include "console/runner/output_directory.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/frontend/snapshot.h"
#include "console/frontend/win32_text.h"
#include "console/runner/headless.h"

namespace tsbox {

namespace {

// The run's one directory and the temporary files alive in it, for the console handler. The
// guard is held while a temporary file is made or removed and while a pair is moved into place,
// so the handler sees whole entries only and never splits a pair.
struct Temporaries {
    CRITICAL_SECTION guard;
    std::wstring names[2];
    bool live[2] = {false, false};
    Temporaries() { ::InitializeCriticalSection(&guard); }
};
Temporaries& temporaries() {
    static Temporaries instance;
    return instance;
}

class GuardHold {
  public:
    GuardHold() { ::EnterCriticalSection(&temporaries().guard); }
    ~GuardHold() { ::LeaveCriticalSection(&temporaries().guard); }
    GuardHold(const GuardHold&) = delete;
    GuardHold& operator=(const GuardHold&) = delete;
};

BOOL WINAPI removeTemporariesAndEnd(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    // The guard is never given back: the run ends here, after the pair being moved is whole.
    ::EnterCriticalSection(&temporaries().guard);
    for (int slot = 0; slot < 2; ++slot) {
        if (temporaries().live[slot]) ::DeleteFileW(temporaries().names[slot].c_str());
    }
    ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    return TRUE;
}

std::wstring temporaryName(const std::wstring& dir) {
    static std::mt19937_64 random = [] {
        std::seed_seq seed{static_cast<unsigned>(::GetCurrentProcessId()),
                           static_cast<unsigned>(std::time(nullptr)),
                           static_cast<unsigned>(::GetTickCount64()),
                           static_cast<unsigned>(std::random_device{}())};
        return std::mt19937_64(seed);
    }();
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring name = dir + L"\\.tsbox-";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (std::size(kLetters) - 1)];
    return name + L".tmp";
}

// A new file in the directory under a fresh name, created exclusively (never an entry that is
// there, not even a link), and removed again unless it is moved into place. It stays open for
// deleting, so that the console handler can remove it even while it is being written.
class TemporaryFile {
  public:
    TemporaryFile(const std::wstring& dir, int slot) : slot_(slot) {
        GuardHold hold;
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporaries().names[slot] = temporaryName(dir);
            file_ = ::CreateFileW(temporaries().names[slot].c_str(), GENERIC_WRITE,
                                  FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            if (file_ != INVALID_HANDLE_VALUE) {
                temporaries().live[slot] = true;
                return;
            }
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
        }
        error_ = ::GetLastError();
    }
    ~TemporaryFile() { remove(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // 0, or the error of the failure to create or write the file.
    DWORD error() const { return error_; }
    const std::wstring& name() const { return temporaries().names[slot_]; }

    void write(const void* data, std::size_t size) {
        const char* at = static_cast<const char*>(data);
        while (error_ == 0 && size > 0) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(file_, at, chunk, &written, nullptr)) {
                error_ = ::GetLastError();
                return;
            }
            at += written;
            size -= written;
        }
    }
    void close() {
        if (file_ == INVALID_HANDLE_VALUE) return;
        if (!::CloseHandle(file_) && error_ == 0) error_ = ::GetLastError();
        file_ = INVALID_HANDLE_VALUE;
    }
    void remove() {
        close();
        GuardHold hold;
        if (!temporaries().live[slot_]) return;
        ::DeleteFileW(name().c_str());
        temporaries().live[slot_] = false;
    }
    // It was moved: nothing of that name to remove any more. Called with the guard held.
    void moved() { temporaries().live[slot_] = false; }

  private:
    int slot_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    DWORD error_ = 0;
};

// The directory entry itself: absent, a directory, or anything else (a link is not followed).
enum class Entry { kAbsent, kDirectory, kOther, kUnknown };
Entry entryAt(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Entry::kAbsent
                                                                              : Entry::kUnknown;
    }
    const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !link ? Entry::kDirectory
                                                                       : Entry::kOther;
}

// 0 when the entry at path is absent or can be replaced now; else why not (a sharing violation
// when another program holds it open without letting it be deleted). The entry itself is
// opened, not what a link of that name points to.
DWORD replaceable(const std::wstring& path) {
    HANDLE entry = ::CreateFileW(
        path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (entry == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : error;
    }
    ::CloseHandle(entry);
    return 0;
}

// The directory's own path as Windows resolved it when it was opened, for the names in it.
std::wstring resolvedPath(HANDLE dir) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(dir, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(length + 1);
    }
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

// The run's one output directory: its handle, held open, and its resolved path.
HANDLE directoryHandle = INVALID_HANDLE_VALUE;
std::wstring& directoryPath() {
    static std::wstring path;
    return path;
}

} // namespace

OutputDirectory::OutputDirectory(const std::string& path) : path_(path) {
    // Shared for reading and writing, not for deleting: the directory cannot be renamed or removed
    // while the run holds it.
    HANDLE dir = ::CreateFileW(widen(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE) {
        throw OutputError("cannot open output directory " + path + ": " +
                          systemMessage(::GetLastError()));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    std::wstring resolved;
    if (::GetFileInformationByHandle(dir, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        resolved = resolvedPath(dir);
    }
    if (resolved.empty()) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(dir);
        throw OutputError("cannot open output directory " + path + ": " +
                          systemMessage(error ? error : ERROR_DIRECTORY));
    }
    if (directoryHandle != INVALID_HANDLE_VALUE) ::CloseHandle(directoryHandle);
    directoryHandle = dir;
    directoryPath() = resolved;
}

OutputDirectory::~OutputDirectory() {
    if (directoryHandle != INVALID_HANDLE_VALUE) ::CloseHandle(directoryHandle);
    directoryHandle = INVALID_HANDLE_VALUE;
}

void OutputDirectory::checkWritable() const {
    TemporaryFile probe(directoryPath(), 0);
    if (probe.error() != 0) {
        throw OutputError("cannot write into output directory " + path_ + ": " +
                          systemMessage(probe.error()));
    }
}

void OutputDirectory::writeSnapshot(std::string_view name, const Page& page) const {
    const std::vector<unsigned char> png = pagePng(page);
    const std::string text = pageText(page);
    const std::string pngName = std::string(name) + ".png";
    const std::string textName = std::string(name) + ".txt";
    const std::string separator = !path_.empty() && (path_.back() == '\\' || path_.back() == '/')
                                      ? std::string()
                                      : std::string("\\");
    const auto failBecause = [&](const std::string& file, const std::string& reason) {
        throw OutputError("cannot write " + path_ + separator + file + ": " + reason);
    };
    const auto fail = [&](const std::string& file, DWORD error) {
        failBecause(file, systemMessage(error));
    };
    const std::wstring& dir = directoryPath();
    const std::wstring pngPath = dir + L"\\" + widen(pngName);
    const std::wstring textPath = dir + L"\\" + widen(textName);

    TemporaryFile textFile(dir, 0);
    textFile.write(text.data(), text.size());
    textFile.close();
    if (textFile.error() != 0) fail(textName, textFile.error());
    TemporaryFile pngFile(dir, 1);
    pngFile.write(png.data(), png.size());
    pngFile.close();
    if (pngFile.error() != 0) fail(pngName, pngFile.error());
    GuardHold hold;
    // A directory of either name is never replaced (MoveFileExW would refuse it anyway), and a
    // name that another program holds open without letting it be deleted (a viewer showing the
    // picture) is found before anything moves, so that the pair is not split by it.
    for (const auto& [target, fileName] : {std::pair{&pngPath, &pngName}, {&textPath, &textName}}) {
        if (entryAt(*target) == Entry::kDirectory) failBecause(*fileName, "Is a directory");
        const DWORD busy = replaceable(*target);
        if (busy != 0) fail(*fileName, busy);
    }
    if (!::MoveFileExW(pngFile.name().c_str(), pngPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        fail(pngName, ::GetLastError());
    }
    pngFile.moved();
    if (!::MoveFileExW(textFile.name().c_str(), textPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        fail(textName, ::GetLastError());
    }
    textFile.moved();
}

void OutputDirectory::removeTemporariesOnSignals() {
    ::SetConsoleCtrlHandler(removeTemporariesAndEnd, TRUE);
}

} // namespace tsbox
