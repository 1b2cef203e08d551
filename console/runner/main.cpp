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

#include "console/console.h"
#include "console/runner/headless.h"
#include "console/runner/key_script.h"
#include "console/runner/snapshot.h"
#include "core/program.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFaultStatus = 70;

bool readAll(std::istream& in, std::string& text) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tsbox-script SCRIPT OUTDIR   (SCRIPT may be - for standard input)\n";
        return kUsageStatus;
    }
    const std::string scriptName = argv[1];
    const std::filesystem::path outDir = argv[2];
    std::string text;
    if (scriptName == "-") {
        if (!readAll(std::cin, text)) {
            std::cerr << "tsbox-script: cannot read standard input\n";
            return kUsageStatus;
        }
    } else {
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
    auto parsed = tsbox::parseKeyScript(text);
    if (auto* error = std::get_if<tsbox::ScriptError>(&parsed)) {
        std::cerr << scriptName << ":" << error->line << ": " << error->message << "\n";
        return kUsageStatus;
    }
    {
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);
        if (ec || !std::filesystem::is_directory(outDir)) {
            std::cerr << "tsbox-script: cannot create output directory " << outDir.string()
                      << (ec ? ": " + ec.message() : std::string()) << "\n";
            return kUsageStatus;
        }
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
    auto writeSnapshot = [&outDir](const std::string& name, const tsbox::Page& page) {
        tsbox::writePagePng(page, outDir / (name + ".png"));
        tsbox::writePageText(page, outDir / (name + ".txt"));
    };
    tsbox::HeadlessPresentation presentation(std::move(std::get<0>(parsed)), writeSnapshot,
                                             std::cout, std::cerr);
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
