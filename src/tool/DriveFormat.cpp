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
    while (shown > 0 && cells[shown - 1].empty())
        --shown;
    for (std::size_t column = 0; column < shown; ++column) {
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

std::optional<std::string> detailOf(const DriveRow& row, std::size_t column)
{
    return column < row.details.size() ? row.details[column] : std::nullopt;
}

std::string serialCell(const DriveRow& row)
{
    return row.serialError ? terminalText(failureText(*row.serialError)) : serialText(row.serial);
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
    if (kind < 0 || static_cast<std::size_t>(kind) >= names.size())
        return names[UnknownDrive];
    return names[static_cast<std::size_t>(kind)];
}

std::string driveTable(const std::vector<DriveRow>& rows, const std::vector<DriveDetails::Column>& details)
{
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> heading{"DRIVE", "KIND", "SERIAL", "HEX"};
    for (const auto& column : details)
        heading.push_back(column.heading);
    lines.push_back(std::move(heading));
    for (const auto& row : rows) {
        std::vector<std::string> cells{
            terminalText(row.letter), tableWord(driveKindName(row.kind)), serialCell(row), serialHexText(row.serial)};
        for (std::size_t column = 0; column < details.size(); ++column) {
            const auto text = terminalText(detailOf(row, column).value_or(""));
            cells.push_back(details[column].names ? tableWord(text) : text);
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

std::string driveJson(const std::vector<DriveRow>& rows, const std::vector<DriveDetails::Column>& details)
{
    std::string out = "{\n  \"drives\": [";
    const char* separator = "\n    ";
    for (const auto& row : rows) {
        out += separator;
        separator = ",\n    ";
        out += "{\"letter\": " + jsonString(row.letter);
        out += ", \"kind\": " + jsonString(driveKindName(row.kind));
        out += ", \"driveType\": " + std::to_string(row.kind);
        out += ", \"serial\": " + (row.serial ? serialText(row.serial) : "null");
        out += ", \"serialHex\": " + (row.serial ? jsonString(serialHexText(row.serial)) : "null");
        out += ", \"error\": " + errorJson(row.serialError);
        for (std::size_t column = 0; column < details.size(); ++column) {
            const auto value = detailOf(row, column);
            out += ", " + jsonString(details[column].key) + ": " + (value ? jsonString(*value) : "null");
        }
        out += "}";
    }
    out += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace velquarin::tool
