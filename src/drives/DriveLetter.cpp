#include "drives/DriveLetter.h"

namespace velquarin {

std::optional<std::string> driveLetterOf(std::string_view specification)
{
    if (specification.empty())
        return std::nullopt;
    const auto rest = specification.substr(1);
    if (!(rest.empty() || rest == ":" || rest == ":\\" || rest == ":/"))
        return std::nullopt;
    // ASCII only, whatever the locale: a drive letter is A to Z.
    const char first = specification.front();
    if (first >= 'a' && first <= 'z')
        return std::string(1, static_cast<char>(first - 'a' + 'A'));
    if (first >= 'A' && first <= 'Z')
        return std::string(1, first);
    return std::nullopt;
}

} // namespace velquarin
