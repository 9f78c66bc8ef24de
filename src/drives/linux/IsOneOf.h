#pragma once

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace velquarin {

// Whether text is one of the names, exactly.
inline bool isOneOf(std::string_view text, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), text) != names.end();
}

} // namespace velquarin
