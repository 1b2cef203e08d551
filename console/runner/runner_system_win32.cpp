#include "console/runner/runner_system.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "console/frontend/win32_text.h"

namespace tsbox {

RunnerProcess::RunnerProcess(int, char**) {
    // The words as the system keeps them (UTF-16), not as the C runtime's code page shows them.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 0; wide && i < count; ++i) words_.push_back(narrow(wide[i]));
    if (wide) ::LocalFree(wide);
    if (words_.empty()) words_.emplace_back("tsbox-script");
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
}

int openScriptFile(const std::string& name) {
    return ::_wopen(widen(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

std::filesystem::path systemPath(const std::string& name) {
    return std::filesystem::path(widen(name));
}

} // namespace tsbox
