// tsbox-script SCRIPT OUTDIR: runs the enclosure designer without a window, typing the keys of
// a key script and writing the snapshots it asks for into OUTDIR.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "console/command_line.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/key_script.h"
#include "console/snapshot.h"
#include "core/program.h"

namespace {

using tsbox::kUsageStatus;
// Kept apart from kUsageStatus so that a caller can tell a broken rule inside the program (70)
// from a bad script or directory (2).
constexpr int kFaultStatus = 70;

const tsbox::CommandLineSyntax kSyntax{
    "tsbox-script",
    "Usage: tsbox-script SCRIPT OUTDIR\n"
    "Runs the enclosure designer without a window: types the keys of the key script SCRIPT\n"
    "(- for standard input) and writes the snapshots it asks for into OUTDIR.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the script runs out or at F10, 130 after Ctrl+C in an entry line,\n"
    "2 for a bad script or output directory, 70 for an internal fault. See tsbox-script(1).\n",
    {}};

// Replaces whatever text held. Stream buffer iterators copy the bytes as they come, blanks and
// line ends included, where formatted reading with >> would skip them. Empty input gives an empty
// text.
bool readAll(std::istream& in, std::string& text) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv) {
    const auto parsed = tsbox::parseCommandLine(argc, argv, kSyntax, std::cout, std::cerr);
    // An int here is a finished answer, an exit status to pass on; the operands exist only in the
    // other alternative.
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const auto& operands = std::get<tsbox::CommandLine>(parsed).operands;
    if (operands.size() != 2) {
        return tsbox::usageMistake(kSyntax, "expected a SCRIPT and an OUTDIR", std::cerr);
    }
    const std::string scriptName = operands[0];
    const std::filesystem::path outDir = operands[1];
    std::string text;
    if (scriptName == "-") {
        if (!readAll(std::cin, text)) {
            std::cerr << "tsbox-script: cannot read standard input\n";
            return kUsageStatus;
        }
    } else {
        // The error_code form does not throw for a missing path: it returns false, and the open
        // below then reports the failure.
        std::error_code ec;
        if (std::filesystem::is_directory(scriptName, ec)) {
            std::cerr << "tsbox-script: " << scriptName << ": is a directory\n";
            return kUsageStatus;
        }
        std::ifstream in(scriptName, std::ios::binary);
        if (!in || !readAll(in, text)) {
            std::cerr << "tsbox-script: " << scriptName << ": cannot read the script\n";
            return kUsageStatus;
        }
    }
    auto script = tsbox::parseKeyScript(text);
    if (auto* error = std::get_if<tsbox::ScriptError>(&script)) {
        std::cerr << scriptName << ":" << error->line << ": " << error->message << "\n";
        return kUsageStatus;
    }
    {
        std::error_code ec;
        // A directory that already exists is no error here, so the outcome is judged by ec and by
        // what stands at the path, not by the return value.
        std::filesystem::create_directories(outDir, ec);
        if (ec || !std::filesystem::is_directory(outDir)) {
            std::cerr << "tsbox-script: cannot create output directory " << outDir.string()
                      << (ec ? ": " + ec.message() : std::string()) << "\n";
            return kUsageStatus;
        }
        // Creating a file now finds an unwritable directory before the program starts, not at the
        // first snapshot.
        const auto probe = outDir / ".tsbox-script-probe";
        std::ofstream test(probe);
        const bool writable = static_cast<bool>(test << "");
        test.close();
        std::filesystem::remove(probe, ec);
        if (!writable || !test) {
            std::cerr << "tsbox-script: cannot write into output directory " << outDir.string()
                      << "\n";
            return kUsageStatus;
        }
    }
    // A snapshot named "lid" becomes lid.png and lid.txt. The lambda holds outDir by reference, so
    // outDir must outlive the presentation that is given it.
    auto writeSnapshot = [&outDir](const std::string& name, const tsbox::Page& page) {
        tsbox::writePagePng(page, outDir / (name + ".png"));
        tsbox::writePageText(page, outDir / (name + ".txt"));
    };
    tsbox::HeadlessPresentation presentation(std::move(std::get<0>(script)), writeSnapshot,
                                             std::cout, std::cerr);
    // The console keeps a pointer to the presentation, so the presentation is declared first and
    // destroyed last.
    tsbox::Console console(presentation);
    try {
        return tsbox::runProgram(console);
    } catch (const tsbox::ConsoleFault& fault) {
        std::cerr << "tsbox-script: internal fault: " << fault.what() << "\n";
        return kFaultStatus;
    } catch (const std::exception& e) {
        std::cerr << "tsbox-script: " << e.what() << "\n";
        return kUsageStatus;
    }
}
