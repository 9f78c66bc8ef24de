#include "tool/DriveFormat.h"

#include "tool/PrintableText.h"

#include <algorithm>
#include <array>

namespace velquarin::tool {
namespace {

void appendTableLine(std::string& out, const std::vector<std::string>& cells, const std::vector<std::size_t>& widths)
{
    // No padding after the last cell that shows something.
    auto shown = cells.size();
    // Trailing empty cells are dropped, so a drive with no serial number and no details ends its
    // line right after its kind.
    while (shown > 0 && cells[shown - 1].empty())
        --shown;
    for (std::size_t column = 0; column < shown; ++column) {
        // The padding of a cell is written when the next one follows: in a column 9 wide, "fixed"
        // takes 5, so 9 - 5 + 2 = 6 spaces come before the next cell. The subtraction is unsigned
        // and relies on widths holding the maximum of its column.
        if (column > 0)
            out.append(widths[column - 1] - textWidth(cells[column - 1]) + 2, ' ');
        out += cells[column];
    }
    out += '\n';
}

// A name of the program's own as one word in the table ("RAM-disk"), where
// scripts split the line at blanks.
std::string tableWord(std::string_view name)
{
    std::string word(name);
    std::replace(word.begin(), word.end(), ' ', '-');
    return word;
}

// The columns of where a drive is mounted, in the table and in JSON.
struct MountColumn {
    std::string_view heading;
    std::string_view key;
    // The values are names of the program's own, which the table writes as
    // one word each, as it does the kind, for awk and for /f.
    bool names = false;
};

constexpr std::array<MountColumn, 4> mountColumns{
    {{"FROM", "serialFrom", true}, {"FSTYPE", "fsType"}, {"SOURCE", "source"}, {"MOUNTPOINT", "mountPoint"}}};

std::array<std::optional<std::string>, mountColumns.size()> mountValues(const MountedVolume& mounted)
{
    return {mounted.serialFrom, mounted.fsType, mounted.source, mounted.mountPoint};
}

std::string serialCell(const DriveRecord& drive)
{
    return drive.serialError ? terminalText(failureText(*drive.serialError)) : serialText(drive.serial);
}

std::string errorJson(const std::optional<SystemFailure>& error)
{
    if (!error)
        return "null";
    const auto& subject = error->subject();
    return "{\"number\": " + std::to_string(error->number()) + ", \"text\": " + jsonString(error->description())
        + ", \"file\": " + (subject.empty() ? "null" : jsonString(subject)) + "}";
}

} // namespace

std::string failureText(const SystemFailure& error)
{
    const std::string text = error.what();
    return error.subject().empty() ? text : text + ": " + error.subject();
}

std::string_view driveKindName(std::int32_t kind)
{
    static constexpr std::array<std::string_view, 6> names{
        "unknown", "removable", "fixed", "network", "optical", "RAM disk"};
    // A kind outside the table, such as -1 or 6, must not index it and takes the unknown entry
    // instead.
    if (kind < 0 || static_cast<std::size_t>(kind) >= names.size())
        return names[UnknownDrive];
    return names[static_cast<std::size_t>(kind)];
}

std::string driveTable(const std::vector<DriveRecord>& drives)
{
    const bool mountsShown
        = std::any_of(drives.begin(), drives.end(), [](const DriveRecord& drive) { return drive.mounted.has_value(); });
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> heading{"DRIVE", "KIND", "SERIAL", "HEX"};
    if (mountsShown)
        for (const auto& column : mountColumns)
            heading.emplace_back(column.heading);
    lines.push_back(std::move(heading));
    for (const auto& drive : drives) {
        std::vector<std::string> cells{terminalText(drive.letter), tableWord(driveKindName(drive.kind)),
            serialCell(drive), serialHexText(drive.serial)};
        if (drive.mounted) {
            const auto values = mountValues(*drive.mounted);
            for (std::size_t column = 0; column < mountColumns.size(); ++column) {
                const auto text = terminalText(values[column].value_or(""));
                cells.push_back(mountColumns[column].names ? tableWord(text) : text);
            }
        }
        lines.push_back(std::move(cells));
    }

    std::vector<std::size_t> widths(lines.front().size(), 0);
    for (const auto& cells : lines)
        for (std::size_t column = 0; column < cells.size(); ++column)
            widths[column] = std::max(widths[column], textWidth(cells[column]));
    std::string out;
    for (const auto& cells : lines)
        appendTableLine(out, cells, widths);
    return out;
}

std::string driveJson(const std::vector<DriveRecord>& drives)
{
    std::string out = "{\n  \"drives\": [";
    const char* separator = "\n    ";
    for (const auto& drive : drives) {
        out += separator;
        separator = ",\n    ";
        out += "{\"letter\": " + jsonString(drive.letter);
        out += ", \"kind\": " + jsonString(driveKindName(drive.kind));
        out += ", \"driveType\": " + std::to_string(drive.kind);
        out += ", \"serial\": " + (drive.serial ? serialText(drive.serial) : "null");
        out += ", \"serialHex\": " + (drive.serial ? jsonString(serialHexText(drive.serial)) : "null");
        out += ", \"error\": " + errorJson(drive.serialError);
        if (drive.mounted) {
            const auto values = mountValues(*drive.mounted);
            for (std::size_t column = 0; column < mountColumns.size(); ++column)
                out += ", " + jsonString(mountColumns[column].key) + ": "
                    + (values[column] ? jsonString(*values[column]) : "null");
        }
        out += "}";
    }
    out += drives.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace velquarin::tool
