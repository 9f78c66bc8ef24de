#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velquarin {

// The whole text of a regular file of at most limit bytes, else nothing: a
// FIFO, a device or an endless file in the place of a sysfs attribute or a
// udev record gives nothing, without blocking.
std::optional<std::string> smallFileText(const std::filesystem::path& file, std::size_t limit);

// The first line of a sysfs attribute (at most a page), without its newline.
std::optional<std::string> firstLineOf(const std::filesystem::path& file);

// Takes the next line, without its newline, off the front of text.
std::string_view takeLine(std::string_view& text);

} // namespace velquarin
