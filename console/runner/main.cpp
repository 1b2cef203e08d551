// tsbox-script SCRIPT OUTDIR: runs the enclosure designer without a window, typing the keys of
// a key script and writing the snapshots it asks for into OUTDIR.
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "console/console.h"
#include "console/runner/headless.h"
#include "console/runner/key_script.h"
#include "console/runner/output_directory.h"
#include "console/runner/runner_io.h"
#include "core/program.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFaultStatus = 70;

// One line on standard error; whatever it quotes is shown harmlessly.
void report(std::string_view message) {
    std::cerr << tsbox::printable(message) << '\n' << std::flush;
}

// Reads the script named on the command line; false (after saying why) when it cannot.
bool readScriptText(const std::string& name, std::string& text) {
    int fd = 0;
    if (name != "-") {
        fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            report("tsbox-script: " + name + ": cannot read the script: " + std::strerror(errno));
            return false;
        }
    }
    const tsbox::ScriptRead read = tsbox::readScript(fd, text);
    if (fd != 0) ::close(fd);
    switch (read.status) {
    case tsbox::ScriptRead::Status::kOk:
        return true;
    case tsbox::ScriptRead::Status::kTooLarge:
        report(name + ": script too large (limit 64 MiB)");
        return false;
    case tsbox::ScriptRead::Status::kFailed:
        report(name == "-" ? "tsbox-script: cannot read standard input: " +
                                 std::string(std::strerror(read.error))
                           : "tsbox-script: " + name +
                                 ": cannot read the script: " + std::strerror(read.error));
        return false;
    }
    return false;
}

int runScript(int argc, char** argv) {
    if (argc != 3) {
        report("usage: tsbox-script SCRIPT OUTDIR   (SCRIPT may be - for standard input)");
        return kUsageStatus;
    }
    const std::string scriptName = argv[1];
    const std::string outDir = argv[2];
    tsbox::ParsedScript parsed;
    {
        std::string text;
        if (!readScriptText(scriptName, text)) return kUsageStatus;
        parsed = tsbox::parseKeyScript(text);
    } // the text is no longer needed
    if (auto* error = std::get_if<tsbox::ScriptError>(&parsed)) {
        report(scriptName + ":" + std::to_string(error->line) + ": " + error->message);
        return kUsageStatus;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec || !std::filesystem::is_directory(outDir)) {
        report("tsbox-script: cannot create output directory " + outDir +
               (ec ? ": " + ec.message() : std::string()));
        return kUsageStatus;
    }
    try {
        const tsbox::OutputDirectory directory(outDir);
        directory.checkWritable();
        tsbox::OutputDirectory::removeTemporariesOnSignals();
        tsbox::HeadlessPresentation presentation(
            std::move(std::get<tsbox::KeyScript>(parsed)),
            [&directory](const std::string& name, const tsbox::Page& page) {
                directory.writeSnapshot(name, page);
            },
            std::cout, std::cerr);
        tsbox::Console console(presentation);
        return tsbox::runProgram(console);
    } catch (const tsbox::OutputError& error) {
        report(std::string("tsbox-script: ") + error.what());
        return kUsageStatus;
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        return runScript(argc, argv);
    } catch (const std::bad_alloc&) {
        report("tsbox-script: out of memory");
    } catch (const tsbox::ConsoleFault& fault) {
        report(std::string("tsbox-script: internal fault: ") + fault.what());
    } catch (const std::exception& e) {
        report(std::string("tsbox-script: internal fault: ") + e.what());
    } catch (...) {
        report("tsbox-script: internal fault");
    }
    return kFaultStatus;
}
