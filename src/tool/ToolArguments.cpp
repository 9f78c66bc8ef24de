#include "tool/ToolArguments.h"

#include "drives/DriveLetter.h"
#include "tool/PrintableText.h"

#include <string_view>

namespace velquarin::tool {
namespace {

// An argument as a usage error quotes it: printable as the table's texts are,
// and cut short where it is long, at the end of a character.
std::string quoted(std::string_view argument)
{
    constexpr std::size_t shownBytes = 64;
    if (argument.size() <= shownBytes)
        return "'" + terminalText(argument) + "'";
    auto end = shownBytes;
    while (end > 0 && (static_cast<unsigned char>(argument[end]) & 0xC0) == 0x80)
        --end;
    return "'" + terminalText(argument.substr(0, end)) + "' (cut short, " + std::to_string(argument.size()) + " bytes)";
}

// Takes one option as the command line spelt it ("-a" or "--all"). Whether it
// ends the reading: --help and --version act where they stand.
bool takeOption(const std::string& spelt, ToolOptions& options)
{
    const auto is = [&spelt](std::string_view shortName, std::string_view longName) {
        return spelt == shortName || spelt == longName;
    };
    if (is("-a", "--all")) {
        options.allSerials = true;
    } else if (is("-j", "--json")) {
        options.json = true;
    } else if (is("-h", "--help")) {
        options.action = ToolOptions::Action::Help;
    } else if (is("-V", "--version")) {
        options.action = ToolOptions::Action::Version;
    } else {
        throw UsageError("unknown option " + quoted(spelt));
    }
    return options.action != ToolOptions::Action::List;
}

} // namespace

std::vector<std::string> argumentsOf(int argc, char** argv)
{
    // With argc 0, argv + 1 would lie past argv + argc and the range below would be invalid.
    if (argc < 2)
        return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

ToolOptions parseToolArguments(std::span<const std::string> arguments)
{
    ToolOptions options;
    bool optionsEnded = false;
    const std::string* letterArgument = nullptr;
    for (const auto& argument : arguments) {
        // Windows' own way of asking for help.
        if (!optionsEnded && argument == "/?") {
            options.action = ToolOptions::Action::Help;
            return options;
        }
        const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (option && argument == "--") {
            optionsEnded = true;
        } else if (option && argument[1] == '-') {
            if (takeOption(argument, options))
                return options;
        } else if (option) {
            // Short options, alone or bundled ("-aj").
            for (const char letter : std::string_view(argument).substr(1))
                if (takeOption(std::string{'-', letter}, options))
                    return options;
        } else {
            if (letterArgument)
                throw UsageError("only one drive letter, not " + quoted(*letterArgument) + " and " + quoted(argument));
            letterArgument = &argument;
            options.letter = driveLetterOf(argument);
            if (!options.letter)
                throw UsageError(quoted(argument) + " is not a drive letter");
        }
    }
    return options;
}

std::string usageText()
{
    return "Usage: velquarin-drives [--all] [--json] [LETTER]\n";
}

std::string helpText()
{
    return usageText()
        + "Lists the lettered drives of this computer as Velquarin 2000 sees them: letter,\n"
          "kind and volume serial number, in decimal as the window shows it and as\n"
          "Windows' tools print it (89AB-CDEF).\n"
          "\n"
          "  LETTER         print only that drive's serial number as the window shows it,\n"
          "                 or an empty line where the window's field would be empty\n"
          "  -a, --all      read the serial numbers of all drives, not only of fixed ones\n"
          "  -j, --json     print the list as JSON\n"
          "  -h, --help     print this help and exit (/? too)\n"
          "  -V, --version  print the version and exit\n"
          "\n"
          "Exit status: 0 on success; 1 on a failure, a LETTER's failure too (with or\n"
          "without --json); 2 on a usage error; 3 when, without a LETTER, some drives'\n"
          "serial numbers could not be read: each such drive is listed with its error\n"
          "in place of its serial number.\n";
}

std::string versionText()
{
    // The literals are joined by the compiler, so VELQUARIN_VERSION must itself be a string
    // literal.
    return "velquarin-drives (Velquarin 2000) " VELQUARIN_VERSION "\n";
}

} // namespace velquarin::tool
