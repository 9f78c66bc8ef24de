#include "tool/DrivesTool.h"

#include "drives/DriveServiceError.h"
#include "tool/DriveFormat.h"
#include "tool/ToolArguments.h"

#include <exception>
#include <ostream>

namespace velquarin::tool {
namespace {

constexpr std::string_view programName = "velquarin-drives";

std::string listingText(const ToolOptions& options, const ToolServiceFactory& createService)
{
    const auto created = createService();
    const ListingRequest request{options.allSerials, options.letter};
    // The single-drive form prints the window's text alone.
    if (options.letter && !options.json)
        return serialText(shownSerial(listDrives(*created.service, request, nullptr))) + "\n";

    const auto rows = listDrives(*created.service, request, created.details.get());
    const std::vector<DriveDetails::Column> noColumns;
    const auto& columns = created.details ? created.details->columns() : noColumns;
    return options.json ? driveJson(rows, columns) : driveTable(rows, columns);
}

int written(std::ostream& out, std::ostream& err, const std::string& text, int status)
{
    out << text;
    out.flush();
    if (!out) {
        err << programName << ": cannot write to standard output\n";
        return exitFailure;
    }
    return status;
}

} // namespace

int runDrivesTool(std::span<const std::string> arguments, const ToolServiceFactory& createService, std::ostream& out,
    std::ostream& err)
{
    ToolOptions options;
    try {
        options = parseToolArguments(arguments);
    } catch (const UsageError& error) {
        err << programName << ": " << error.what() << "\n"
            << usageText() << "Try '" << programName << " --help' for more information.\n";
        return exitUsage;
    }
    switch (options.action) {
    case ToolOptions::Action::Help:
        return written(out, err, helpText(), exitSuccess);
    case ToolOptions::Action::Version:
        return written(out, err, versionText(), exitSuccess);
    case ToolOptions::Action::List:
        break;
    }

    std::string text;
    try {
        text = listingText(options, createService);
    } catch (const DriveServiceError& error) {
        err << error.what() << "\n";
        return exitFailure;
    } catch (const std::exception& error) {
        err << programName << ": " << error.what() << "\n";
        return exitFailure;
    }
    return written(out, err, text, exitSuccess);
}

} // namespace velquarin::tool
