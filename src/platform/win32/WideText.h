#pragma once

#include <string>
#include <string_view>

namespace velquarin {

// UTF-8, as the shared code keeps its texts, to and from Windows' UTF-16.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view utf16);

} // namespace velquarin
