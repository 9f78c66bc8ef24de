#include "tool/DrivesTool.h"

#include "platform/SystemFailure.h"
#include "tool/DriveFormat.h"
#include "tool/ToolArguments.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

namespace velquarin::tool {
namespace {

constexpr std::string_view programName = "velquarin-drives";

// What the window's field shows for the drives of one letter, as with a
// letter reported twice; throws where the window would fail.
SerialValue shownSerial(const std::vector<DriveRecord>& drives)
{
    SerialValue shown;
    for (const auto& drive : drives) {
        if (drive.serialError)
            throw *drive.serialError;
        keepLastDrivesSerial(shown, drive.serial);
    }
    return shown;
}

ToolResult listing(const ToolOptions& options, const DriveReader& readDrives)
{
    const auto drives = readDrives({options.allSerials, options.letter});
    // One drive asked for by its letter fails as the window would, in JSON too,
    // and without --json prints the window's text alone.
    if (options.letter) {
        const auto shown = shownSerial(drives);
        if (!options.json)
            return {exitSuccess, serialText(shown) + "\n", {}};
    }
    const bool someFailed = std::any_of(
        drives.begin(), drives.end(), [](const DriveRecord& drive) { return drive.serialError.has_value(); });
    return {
        someFailed ? exitSomeSerialsFailed : exitSuccess, options.json ? driveJson(drives) : driveTable(drives), {}};
}

// Writes the text and flushes it: 0, or the errno of the first failure (-1
// where the C library left none).
int writeAll(std::FILE* stream, const std::string& text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    const int writeError = errno;
    if (std::fflush(stream) == 0 && written)
        return 0;
    const int number = !written && writeError != 0 ? writeError : errno;
    return number != 0 ? number : -1;
}

} // namespace

ToolResult runDrivesTool(std::span<const std::string> arguments, const DriveReader& readDrives)
{
    ToolOptions options;
    try {
        options = parseToolArguments(arguments);
    } catch (const UsageError& error) {
        return {exitUsage, {},
            std::string(programName) + ": " + error.what() + "\n" + usageText() + "Try '" + std::string(programName)
                + " --help' for more information.\n"};
    }
    switch (options.action) {
    case ToolOptions::Action::Help:
        return {exitSuccess, helpText(), {}};
    case ToolOptions::Action::Version:
        return {exitSuccess, versionText(), {}};
    case ToolOptions::Action::List:
        break;
    }

    try {
        return listing(options, readDrives);
    } catch (...) {
        return failureResult(std::current_exception());
    }
}

ToolResult failureResult(const std::exception_ptr& failure)
{
    return {exitFailure, {}, failureText(numberedFailure(failure)) + "\n"};
}

int printToolResult(const ToolResult& result, std::FILE* out, std::FILE* err)
{
    if (const int number = writeAll(out, result.out)) {
        // The system's reason, as other tools give it (a full disk, a closed pipe).
        const std::string reason = number > 0 ? std::string(": ") + std::strerror(number) : "";
        writeAll(err, std::string(programName) + ": cannot write to standard output" + reason + "\n");
        return exitFailure;
    }
    writeAll(err, result.err);
    return result.status;
}

} // namespace velquarin::tool
