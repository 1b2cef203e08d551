#pragma once
// What tsbox-script does differently on each system it runs on: how it takes its command line
// and its standard streams, opens the script and names the output directory.
// runner_system.cpp is the POSIX form, runner_system_win32.cpp the Windows one.
#include <filesystem>
#include <string>
#include <vector>

namespace tsbox {

// The process as the runner takes it: the command line's words as bytes (UTF-8 on Windows,
// where the system keeps them in UTF-16) and the standard streams as byte streams (no line-end
// translation on Windows, so a script and the "beep" lines are the same bytes everywhere).
class RunnerProcess {
  public:
    RunnerProcess(int argc, char** argv);
    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }

  private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// Opens the script named on the command line for reading: a file descriptor, or -1 with errno.
int openScriptFile(const std::string& name);

// The file-system path of a name given on the command line.
std::filesystem::path systemPath(const std::string& name);

} // namespace tsbox
