/*
 * Accepts or refuses text as it stands, without touching the filesystem.
 */
#include "drives/linux/SafePath.h"

namespace velquarin {

bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

bool isPlainRelativePath(std::string_view path)
{
    if (path.empty())
        return false;
    for (;;) {
        const auto slash = path.find('/');
        // A leading, doubled or trailing slash leaves an empty part, which is refused: "sda/"
        // gives "sda", then "".
        if (!isPlainName(path.substr(0, slash)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        path.remove_prefix(slash + 1);
    }
}

} // namespace velquarin
