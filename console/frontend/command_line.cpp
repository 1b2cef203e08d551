/*
 * Sorts the words of argv into flags and operands in one pass from left to right, or stops with an
 * exit status. The first help, version or unknown option decides: its text is written and flushed,
 * and the words after it are not looked at.
 */
#include "console/frontend/command_line.h"

#include <algorithm>
#include <ostream>

#ifndef TSBOX_VERSION
#error "TSBOX_VERSION is set by the build"
#endif

namespace tsbox {

std::string_view programVersion() {
    return TSBOX_VERSION;
}

bool CommandLine::has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::string quoted(const CommandLineSyntax& syntax, std::string_view word) {
    std::string text = "'";
    text += syntax.show ? syntax.show(word) : std::string(word);
    text += '\'';
    return text;
}

int usageMistake(const CommandLineSyntax& syntax, std::string_view message, std::ostream& err) {
    err << syntax.program << ": " << message << "\n" << syntax.usage;
    err.flush();
    return kUsageStatus;
}

std::variant<CommandLine, int> parseCommandLine(int argc, const char* const* argv,
                                                const CommandLineSyntax& syntax, std::ostream& out,
                                                std::ostream& err) {
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Tested before the options, so that after "--" even "--help" is taken as an operand.
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            line.operands.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            out << syntax.usage;
            out.flush();
            // Tested after the flush, so that a failed write, as on a full disk, gives status 1.
            return out ? 0 : 1;
        } else if (arg == "--version") {
            // The version of the whole package, whichever of its programs is asked.
            out << "tsbox " << programVersion() << "\n";
            out.flush();
            return out ? 0 : 1;
        } else if (const auto known = std::find(syntax.flags.begin(), syntax.flags.end(), arg);
                   known != syntax.flags.end()) {
            // Stores the syntax's own view rather than argv's, so it stays valid as long as the
            // text behind syntax.flags; a repeated flag is stored again.
            line.flags.push_back(*known);
        } else {
            return usageMistake(syntax, "unknown option " + quoted(syntax, arg), err);
        }
    }
    return line;
}

} // namespace tsbox
