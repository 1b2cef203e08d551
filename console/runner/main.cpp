// tsbox-script SCRIPT OUTDIR: runs the enclosure designer without a window, typing the keys of
// a key script and writing the snapshots it asks for into OUTDIR.
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "console/console.h"
#include "console/frontend/command_line.h"
#include "console/frontend/printable.h"
#include "console/runner/headless.h"
#include "console/runner/key_script.h"
#include "console/runner/output_directory.h"
#include "console/runner/runner_io.h"
#include "console/runner/runner_system.h"
#include "core/program.h"

#if defined(__EMSCRIPTEN__)
// node reads files at an offset unless told otherwise (console/runner/node_host.js).
extern "C" void tsbox_node_read_as_stream(int fd);
#endif

namespace {

using tsbox::kUsageStatus;

const tsbox::CommandLineSyntax kSyntax{
    "tsbox-script",
    "Usage: tsbox-script [--] SCRIPT OUTDIR\n"
    "Runs the enclosure designer without a window: types the keys of the key script SCRIPT\n"
    "(- for standard input) and writes the snapshots it asks for into OUTDIR.\n"
    "\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "  --          end of the options: a SCRIPT or OUTDIR beginning with - follows\n"
    "\n"
    "Exit status: 0 when the script runs out or at F10, 130 after Ctrl+C in an entry line,\n"
    "2 for a bad script or output directory, 70 for an internal fault. See tsbox-script(1).\n",
    {},
    tsbox::printable};

// One line on standard error; whatever it quotes is shown harmlessly.
void report(std::string_view message) {
    std::cerr << tsbox::printable(message) << '\n' << std::flush;
}

// Reads the script named on the command line; false (after saying why) when it cannot.
bool readScriptText(const std::string& name, std::string& text) {
    int fd = 0;
    if (name != "-") {
        fd = tsbox::openScriptFile(name);
        if (fd < 0) {
            report("tsbox-script: " + name + ": cannot read the script: " + std::strerror(errno));
            return false;
        }
#if defined(__EMSCRIPTEN__)
        // As the native runner reads it: from the start to the end, also a FIFO or a device.
        tsbox_node_read_as_stream(fd);
#endif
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
    const auto line = tsbox::parseCommandLine(argc, argv, kSyntax, std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&line)) return *status;
    const auto& operands = std::get<tsbox::CommandLine>(line).operands;
    if (operands.size() != 2) {
        return tsbox::usageMistake(kSyntax, "expected a SCRIPT and an OUTDIR", std::cerr);
    }
    const std::string scriptName = operands[0];
    const std::string outDir = operands[1];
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
    std::filesystem::create_directories(tsbox::systemPath(outDir), ec);
    // What is in the way is no directory, whichever way the library words it.
    if (ec == std::errc::file_exists) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec || !std::filesystem::is_directory(tsbox::systemPath(outDir))) {
        report("tsbox-script: cannot create output directory " + outDir +
               (ec ? ": " + ec.message() : std::string()));
        return kUsageStatus;
    }
    try {
        const tsbox::OutputDirectory directory(outDir);
        // Before the first temporary file, the probe of checkWritable, so that no signal can
        // leave even that one behind.
        tsbox::OutputDirectory::removeTemporariesOnSignals();
        directory.checkWritable();
        tsbox::HeadlessPresentation presentation(
            std::move(std::get<tsbox::KeyScript>(parsed)),
            [&directory](const std::string& name, const tsbox::Page& page) {
                directory.writeSnapshot(name, page);
            },
            std::cout, std::cerr);
        return tsbox::runGuarded(presentation, "tsbox-script", report);
    } catch (const tsbox::OutputError& error) {
        report(std::string("tsbox-script: ") + error.what());
        return kUsageStatus;
    }
}

} // namespace

int main(int argc, char** argv) {
    tsbox::RunnerProcess process(argc, argv);
    try {
        return runScript(process.argc(), process.argv());
    } catch (...) {
        return tsbox::faultEnd("tsbox-script", report);
    }
}
