#pragma once

#include <string_view>

// How both programs report a failed Activate handler: one modal box with this
// title, naming the error's number and description, and once it is dismissed
// the program ends with this status.

namespace velquarin::form1 {

inline constexpr std::string_view failureTitle = "Velquarin 2000";
inline constexpr int failureExitStatus = 1;

} // namespace velquarin::form1
