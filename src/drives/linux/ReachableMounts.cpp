#include "drives/linux/ReachableMounts.h"

namespace velquarin {
namespace {

constexpr std::string_view rootPath = "/";

// Calls visit for "/", "/a" and "/a/b" of "/a/b", top down.
template <typename Visit>
void forEachPathDownTo(std::string_view path, Visit visit)
{
    if (path.starts_with('/'))
        visit(rootPath);
    for (std::size_t at = 1; at < path.size(); ++at) {
        if (path[at] == '/')
            visit(path.substr(0, at));
    }
    if (path != rootPath)
        visit(path);
}

} // namespace

void ReachableMounts::add(std::string_view target, bool keep, bool mayNotAnswer)
{
    const auto line = ++lines_;
    if (keep || mayNotAnswer) {
        const std::string& stored = targets_.emplace_back(target);
        forEachPathDownTo(stored, [this](std::string_view path) { latest_.try_emplace(path); });
        if (keep)
            kept_.push_back({&stored, line});
    }
    if (const auto found = latest_.find(target); found != latest_.end())
        found->second = {line, mayNotAnswer};
}

bool ReachableMounts::isReachable(std::size_t kept) const
{
    const auto& mount = kept_[kept];
    bool covered = false;
    forEachPathDownTo(*mount.target, [&](std::string_view path) { covered |= latest_.at(path).line > mount.line; });
    return !covered;
}

bool ReachableMounts::crossesMountThatMayNotAnswer(std::size_t kept) const
{
    const std::string_view mountPoint = *kept_[kept].target;
    // A mount at a parent is on the path unless a mount higher up, later,
    // covers it.
    std::uint32_t latestAbove = 0;
    bool crosses = false;
    forEachPathDownTo(mountPoint, [&](std::string_view path) {
        const auto& latest = latest_.at(path);
        if (path == mountPoint || latest.line <= latestAbove)
            return;
        crosses |= latest.mayNotAnswer && path != rootPath;
        latestAbove = latest.line;
    });
    return crosses;
}

} // namespace velquarin
