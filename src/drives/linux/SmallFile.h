#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velquarin {

// Files that the service reads by hand (sysfs attributes, udev's records) are
// read whole, and only when they are small regular files: a FIFO, a device or
// an endless file in their place gives nothing, without blocking.

// The whole text of a regular file of at most limit bytes; nothing when the
// file cannot be opened, is no regular file, or is larger.
std::optional<std::string> smallFileText(const std::filesystem::path& file, std::size_t limit);

// The first line of a sysfs attribute, without its newline; nothing when the
// file cannot be read as above (sysfs attributes hold at most a page).
std::optional<std::string> firstLineOf(const std::filesystem::path& file);

// Takes the next line, without its newline, off the front of text.
std::string_view takeLine(std::string_view& text);

} // namespace velquarin
