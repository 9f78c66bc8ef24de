#include "drives/linux/SmallFile.h"

#include "platform/linux/UniqueHandles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquarin {

std::optional<std::string> smallFileText(const std::filesystem::path& file, std::size_t limit)
{
    const UniqueFd fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status{};
    if (!fd || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // One byte more than allowed tells a file that is too large.
    std::string text;
    char chunk[4096];
    while (text.size() <= limit) {
        const auto got = read(fd.get(), chunk, std::min(limit + 1 - text.size(), sizeof chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    if (text.size() > limit)
        return std::nullopt;
    return text;
}

std::optional<std::string> firstLineOf(const std::filesystem::path& file)
{
    constexpr std::size_t sysfsAttributeLimit = 4096;
    auto text = smallFileText(file, sysfsAttributeLimit);
    if (!text || text->empty())
        return std::nullopt;
    text->resize(std::min(text->size(), text->find('\n')));
    return text;
}

std::string_view takeLine(std::string_view& text)
{
    const auto newline = text.find('\n');
    const auto line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    return line;
}

} // namespace velquarin
