#pragma once
// The command line of the two programs: the options every one of them takes (--help, --version),
// the flags of each, and the operands. Usage mistakes are told on the error stream with the usage
// and end the program with status 2; --help and --version write to the output stream, status 0.
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tsbox {

// The version of the programs, as the build gives it.
std::string_view programVersion();

struct CommandLineSyntax {
    std::string_view program;            // the name used in messages
    std::string_view usage;              // the whole --help text, ending with a line end
    std::vector<std::string_view> flags; // long options without a value, as "--grab-keyboard"
    // How a word of the command line is shown in a message (harmlessly, whatever it holds).
    std::string (*show)(std::string_view word) = nullptr; // as it stands when null
};

struct CommandLine {
    std::vector<std::string_view> flags; // the flags given, in order
    std::vector<std::string> operands;   // "-" is an operand; so is everything after "--"
    bool has(std::string_view flag) const;
};

inline constexpr int kUsageStatus = 2;

// Either what to run with, or the status to end with at once (after --help, --version or an
// unknown option, whose text has been written).
std::variant<CommandLine, int> parseCommandLine(int argc, const char* const* argv,
                                                const CommandLineSyntax& syntax, std::ostream& out,
                                                std::ostream& err);

// Tells a usage mistake ("PROGRAM: message", then the usage) and gives the status for it.
int usageMistake(const CommandLineSyntax& syntax, std::string_view message, std::ostream& err);
// A word of the command line in a message, in quotes, shown as the syntax says.
std::string quoted(const CommandLineSyntax& syntax, std::string_view word);

} // namespace tsbox
