/*
 * Keeps the runner's command line and opens its files through plain POSIX calls.
 */
#include "console/runner/runner_system.h"

#include <fcntl.h>

namespace tsbox {

RunnerProcess::RunnerProcess(int argc, char** argv) : words_(argv, argv + argc) {
    // Taken once words_ is complete: adding a word later could move the strings and leave these
    // pointers dangling.
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
}

int openScriptFile(const std::string& name) {
    return ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

std::filesystem::path systemPath(const std::string& name) {
    return name;
}

} // namespace tsbox
