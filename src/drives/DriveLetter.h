#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velquarin {

// The letter a drive specification names, as Windows' GetDrive takes it: "c",
// "C", "c:", "C:", "C:\" or "C:/" all give "C"; anything else names no drive.
std::optional<std::string> driveLetterOf(std::string_view specification);

} // namespace velquarin
