#pragma once

#include <cstddef>

namespace velquarin::tool {

// How many columns a terminal gives a printable character: 2 for the wide
// East Asian ones, 0 for a combining mark (drawn over the one before), else 1;
// the same whatever the user's locale.
std::size_t characterWidth(char32_t codePoint);

} // namespace velquarin::tool
