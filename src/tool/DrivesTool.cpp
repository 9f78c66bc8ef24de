/*
 * Runs the command line tool in two steps: runDrivesTool turns arguments into a status and two
 * texts, and printToolResult writes them. Nothing is printed until the whole result is known, so a
 * failure halfway through a listing leaves no partial output.
 */
#include "tool/DrivesTool.h"

#include "drives/NumberedFailure.h"
#include "tool/DriveFormat.h"
#include "tool/ToolArguments.h"

#include <exception>

namespace velquarin::tool {
namespace {

constexpr std::string_view programName = "velquarin-drives";

ToolResult listing(const ToolOptions& options, const ToolServiceFactory& createService)
{
    // Held for the whole function, because the details may refer to the service and columns below
    // may refer into the details.
    const auto created = createService();
    const ListingRequest request{options.allSerials, options.letter};
    // The single-drive form prints the window's text alone.
    if (options.letter && !options.json)
        return {exitSuccess, serialText(shownSerial(listDrives(*created.service, request, nullptr))) + "\n", {}};

    const auto rows = listDrives(*created.service, request, created.details.get());
    const std::vector<DriveDetails::Column> noColumns;
    // Both branches are const lvalues, so this binds to an existing vector without a copy;
    // noColumns is a named variable so that it lives as long as the reference.
    const auto& columns = created.details ? created.details->columns() : noColumns;
    return {anySerialFailed(rows) ? exitSomeSerialsFailed : exitSuccess,
        options.json ? driveJson(rows, columns) : driveTable(rows, columns), {}};
}

ToolResult failure(std::string message)
{
    return {exitFailure, {}, std::move(message) + "\n"};
}

bool writeAll(std::FILE* stream, const std::string& text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // fwrite may only fill the buffer, so a full disk can first show at the flush. fflush stands
    // first in the condition so that it runs even after a short write.
    return std::fflush(stream) == 0 && written;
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
    // Help and version return before the factory is called, so they work even where the service
    // cannot be created.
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
        // The handler takes in anything thrown, from the factory as well as from the listing, and
        // numberedFailure rethrows it to sort it by type.
        return failure(failureText(numberedFailure(std::current_exception())));
    }
}

int printToolResult(const ToolResult& result, std::FILE* out, std::FILE* err)
{
    // When this fails the result's own status and error text are dropped in favour of the note and
    // exitFailure.
    if (!writeAll(out, result.out)) {
        writeAll(err, std::string(programName) + ": cannot write to standard output\n");
        return exitFailure;
    }
    writeAll(err, result.err);
    return result.status;
}

} // namespace velquarin::tool
