#include "drives/linux/SmallFile.h"

#include <fstream>

namespace velquarin {

std::optional<std::string> firstLineOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    return line;
}

std::optional<std::string> keyedValueIn(
    const std::filesystem::path& file, std::string_view prefix, std::string_view key)
{
    std::ifstream in(file);
    std::string line;
    while (in && std::getline(in, line)) {
        std::string_view rest = line;
        if (!rest.starts_with(prefix))
            continue;
        rest.remove_prefix(prefix.size());
        if (rest.size() > key.size() && rest.starts_with(key) && rest[key.size()] == '=')
            return std::string(rest.substr(key.size() + 1));
    }
    return std::nullopt;
}

} // namespace velquarin
