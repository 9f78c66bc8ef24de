#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velquarin::tool {

// What the command line asks velquarin-drives to do.
struct ToolOptions {
    enum class Action { List, Help, Version };

    Action action = Action::List;
    // Read the serial numbers of every drive, not only of fixed ones.
    bool allSerials = false;
    bool json = false;
    // One upper-case letter: only that drive, and without --json only its
    // serial number as the window shows it.
    std::optional<std::string> letter;
};

// A command line velquarin-drives does not take; what() says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments of main() after the program's name.
std::vector<std::string> argumentsOf(int argc, char** argv);

// Reads the arguments after the program's name. Short options may be bundled
// ("-aj"); "/?" asks for the help as on Windows. --help and --version take
// effect where they stand, so anything after them is not looked at.
ToolOptions parseToolArguments(std::span<const std::string> arguments);

// The one-line synopsis, and the full help around it.
std::string usageText();
std::string helpText();
std::string versionText();

} // namespace velquarin::tool
