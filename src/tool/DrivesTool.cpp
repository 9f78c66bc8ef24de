#include "tool/DrivesTool.h"

#include "platform/SystemFailure.h"
#include "tool/DriveFormat.h"
#include "tool/ToolArguments.h"

#include <cerrno>
#include <cstring>
#include <exception>

namespace velquarin::tool {
namespace {

constexpr std::string_view programName = "velquarin-drives";

ToolResult listing(const ToolOptions& options, const ToolServiceFactory& createService)
{
    const auto created = createService();
    const ListingRequest request{options.allSerials, options.letter};
    // The single-drive form prints the window's text alone.
    if (options.letter && !options.json)
        return {exitSuccess, serialText(shownSerial(listDrives(*created.service, request, nullptr))) + "\n", {}};

    const auto rows = listDrives(*created.service, request, created.details.get());
    // One drive asked for by its letter fails as the window would, in JSON too.
    if (options.letter)
        shownSerial(rows);
    const std::vector<DriveDetails::Column> noColumns;
    const auto& columns = created.details ? created.details->columns() : noColumns;
    return {anySerialFailed(rows) ? exitSomeSerialsFailed : exitSuccess,
        options.json ? driveJson(rows, columns) : driveTable(rows, columns), {}};
}

ToolResult failure(std::string message)
{
    return {exitFailure, {}, std::move(message) + "\n"};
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

ToolResult runDrivesTool(std::span<const std::string> arguments, const ToolServiceFactory& createService)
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
        return listing(options, createService);
    } catch (...) {
        return failure(failureText(numberedFailure(std::current_exception())));
    }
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
