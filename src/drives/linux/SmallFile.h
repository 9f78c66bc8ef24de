#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velquarin {

// The first line of a small text file (sysfs attributes and the like), without
// its newline, or nothing when the file cannot be read.
std::optional<std::string> firstLineOf(const std::filesystem::path& file);

// The value of "KEY=VALUE" in a file of such lines, each after an optional
// prefix ("E:" in udev's database); nothing when absent or unreadable.
std::optional<std::string> keyedValueIn(
    const std::filesystem::path& file, std::string_view prefix, std::string_view key);

} // namespace velquarin
