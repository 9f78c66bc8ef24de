#include "tool/ToolArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velquarin::tool {
namespace {

using Action = ToolOptions::Action;

// The letter is expected in upper case and without its colon, so "d:" gives "D"; nullopt means
// that none was given.
struct AcceptedCase {
    std::vector<std::string> arguments;
    Action action;
    bool allSerials;
    bool json;
    std::optional<std::string> letter;
};

TEST(ToolArguments, AcceptsTheOptionsAndOneLetterInAnyOrder)
{
    const AcceptedCase cases[] = {
        {{}, Action::List, false, false, std::nullopt},
        {{"--all"}, Action::List, true, false, std::nullopt},
        {{"-a"}, Action::List, true, false, std::nullopt},
        {{"--json"}, Action::List, false, true, std::nullopt},
        {{"-j", "-a"}, Action::List, true, true, std::nullopt},
        {{"C"}, Action::List, false, false, "C"},
        {{"c"}, Action::List, false, false, "C"},
        {{"d:"}, Action::List, false, false, "D"},
        // As Windows' GetDrive takes a drive's root.
        {{"C:\\"}, Action::List, false, false, "C"},
        {{"c:/"}, Action::List, false, false, "C"},
        {{"Z:", "--all"}, Action::List, true, false, "Z"},
        {{"--json", "e", "--all"}, Action::List, true, true, "E"},
        {{"--", "F"}, Action::List, false, false, "F"},
        {{"--all", "--all"}, Action::List, true, false, std::nullopt},
        // Short options bundled, as getopt takes them.
        {{"-aj"}, Action::List, true, true, std::nullopt},
        {{"-ja", "c:"}, Action::List, true, true, "C"},
        {{"-aa"}, Action::List, true, false, std::nullopt},
        {{"-ah", "--bogus"}, Action::Help, true, false, std::nullopt},
        {{"-jV"}, Action::Version, false, true, std::nullopt},
        {{"/?"}, Action::Help, false, false, std::nullopt},
        {{"--all", "/?", "CC"}, Action::Help, true, false, std::nullopt},
        {{"--help"}, Action::Help, false, false, std::nullopt},
        {{"-h"}, Action::Help, false, false, std::nullopt},
        {{"--version"}, Action::Version, false, false, std::nullopt},
        {{"-V"}, Action::Version, false, false, std::nullopt},
        // --help and --version act where they stand.
        {{"--help", "--bogus", "CC"}, Action::Help, false, false, std::nullopt},
        {{"--all", "--version", "x y"}, Action::Version, true, false, std::nullopt},
    };
    for (const auto& expected : cases) {
        std::string shown;
        for (const auto& argument : expected.arguments)
            shown += " '" + argument + "'";
        const auto options = parseToolArguments(expected.arguments);
        EXPECT_EQ(options.action, expected.action) << shown;
        EXPECT_EQ(options.allSerials, expected.allSerials) << shown;
        EXPECT_EQ(options.json, expected.json) << shown;
        EXPECT_EQ(options.letter, expected.letter) << shown;
    }
}

TEST(ToolArguments, RejectsWhatIsNoOptionOrLetter)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-ajx"}, "unknown option '-x'"},
        {{"-xa"}, "unknown option '-x'"},
        {{"-A"}, "unknown option '-A'"},
        {{"/a"}, "'/a' is not a drive letter"},
        {{"--", "/?"}, "'/?' is not a drive letter"},
        {{"--all=yes"}, "unknown option '--all=yes'"},
        {{"--JSON"}, "unknown option '--JSON'"},
        {{"CC"}, "'CC' is not a drive letter"},
        // Quoted as the table writes texts: a backslash as two.
        {{"C:\\x"}, "'C:\\\\x' is not a drive letter"},
        {{"C:\\\\"}, "'C:\\\\\\\\' is not a drive letter"},
        {{"C/"}, "'C/' is not a drive letter"},
        {{":"}, "':' is not a drive letter"},
        {{"1"}, "'1' is not a drive letter"},
        {{""}, "'' is not a drive letter"},
        {{"-"}, "'-' is not a drive letter"},
        {{"\xc3\xa9"}, "'\xc3\xa9' is not a drive letter"},
        {{"\xe9"}, "'\\xe9' is not a drive letter"},
        // What could change the terminal or break the line is escaped.
        {{"\x1b[2J\x1b[31mX"}, "'\\x1b[2J\\x1b[31mX' is not a drive letter"},
        {{"C\n"}, "'C\\x0a' is not a drive letter"},
        {{"\xe2\x80\xae"
          "C"},
            "'\\xe2\\x80\\xaeC' is not a drive letter"},
        {{"--x\x07"}, "unknown option '--x\\x07'"},
        {{"C", "\r"}, "only one drive letter, not 'C' and '\\x0d'"},
        {{"--", "--all"}, "'--all' is not a drive letter"},
        {{"C", "D"}, "only one drive letter, not 'C' and 'D'"},
        {{"c", "--all", "c:"}, "only one drive letter, not 'c' and 'c:'"},
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
    };
    for (const auto& [arguments, message] : cases) {
        try {
            parseToolArguments(arguments);
            ADD_FAILURE() << "accepted, expected: " << message;
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

// A long argument is cut short in the message, at the end of a character,
// and says how long it was.
TEST(ToolArguments, QuotesALongArgumentCutShort)
{
    std::string escapes;
    for (int i = 0; i < 64; ++i)
        escapes += "\\x1b";
    struct Case {
        std::string argument;
        std::string before; // the message up to the quote
        std::string shown; // what is quoted of the argument
        std::string after;
    };
    const Case cases[] = {
        {std::string(100000, 'x'), "", std::string(64, 'x'), "' (cut short, 100000 bytes) is not a drive letter"},
        {"--" + std::string(100000, 'x'), "unknown option ", "--" + std::string(62, 'x'),
            "' (cut short, 100002 bytes)"},
        // Not inside the euro sign that straddles the 64th byte.
        {std::string(63, 'y') + "\xe2\x82\xac" + std::string(100, 'z'), "", std::string(63, 'y'),
            "' (cut short, 166 bytes) is not a drive letter"},
        {std::string(64, 'w'), "", std::string(64, 'w'), "' is not a drive letter"},
        {std::string(70, '\x1b'), "", escapes, "' (cut short, 70 bytes) is not a drive letter"},
    };
    for (const auto& c : cases) {
        std::string message = c.before;
        message.append("'").append(c.shown).append(c.after);
        try {
            parseToolArguments(std::vector<std::string>{c.argument});
            ADD_FAILURE() << "accepted: " << c.argument.size() << " bytes";
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(ToolArguments, ArgumentsOfMainLeaveOutTheProgramsName)
{
    // Writable arrays, because argv holds char* and a string literal does not convert to that.
    char program[] = "velquarin-drives";
    char all[] = "--all";
    char letter[] = "C";
    char* argv[] = {program, all, letter, nullptr};
    EXPECT_EQ(argumentsOf(3, argv), (std::vector<std::string>{"--all", "C"}));
    EXPECT_TRUE(argumentsOf(1, argv).empty());
    // With a count of 0, a plain range from argv + 1 to argv + argc would end before it starts, so
    // this case needs its own handling.
    EXPECT_TRUE(argumentsOf(0, argv).empty()) << "a program started without even its name";
}

TEST(ToolArguments, HelpStartsWithTheUsageAndNamesEveryOption)
{
    const auto help = helpText();
    // rfind with position 0 can match only at the very start, so a result of 0 means that the help
    // begins with the usage text.
    EXPECT_EQ(help.rfind(usageText(), 0), 0u);
    // The comma after each short option matters: "-a" alone would also be found inside "--all".
    for (const char* option : {"--all", "-a,", "--json", "-j,", "--help", "-h,", "--version", "-V,", "LETTER"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // VELQUARIN_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(versionText(), "velquarin-drives (Velquarin 2000) " VELQUARIN_VERSION "\n");
}

} // namespace
} // namespace velquarin::tool
