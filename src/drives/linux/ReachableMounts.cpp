#include "drives/linux/ReachableMounts.h"

#include "drives/linux/DriveKindRules.h"

#include <functional>
#include <utility>

namespace velquarin {
namespace {

// Whether top is a folder above path: "/" above "/a", "/a" above "/a/b".
bool isAbove(std::string_view top, std::string_view path)
{
    return top.size() < path.size() && path.starts_with(top) && (top == "/" || path[top.size()] == '/');
}

} // namespace

std::size_t ReachableMounts::PlaceHash::operator()(const Place& place) const
{
    return std::hash<std::string_view>{}(place.path) ^ (std::size_t{place.parent} * 0x9e3779b97f4a7c15u);
}

ReachableMounts::ReachableMounts(const std::vector<MountEntry>& entries)
    : entries_(entries)
    , parents_(entries.size(), none)
    , covered_(entries.size())
    , reach_(entries.size(), Reach::Unknown)
{
    std::unordered_map<std::uint32_t, std::uint32_t> firstWithId;
    firstWithId.reserve(entries.size());
    for (std::uint32_t entry = 0; entry < entries.size(); ++entry)
        firstWithId.try_emplace(entries[entry].id, entry);
    latest_.reserve(entries.size());
    for (std::uint32_t entry = 0; entry < entries.size(); ++entry) {
        const auto& mount = entries[entry];
        // The namespace's first mount names itself as its parent; the parents
        // of mounts outside a chroot are not listed.
        const auto parent = firstWithId.find(mount.parentId);
        if (mount.parentId != mount.id && parent != firstWithId.end()) {
            parents_[entry] = parent->second;
            if (entries[parent->second].target == mount.target)
                covered_[parent->second] = true;
        }
        const auto [latest, added] = latest_.try_emplace({mount.target, parents_[entry]}, entry);
        // A later mount of the same parent at the same point hides the
        // earlier one with all it holds.
        if (!added)
            reach_[std::exchange(latest->second, entry)] = Reach::Hidden;
    }
}

// The walk gets to a mount's point through its parent: into the parent's own
// folders, unless the mount sits on top of the parent at the same point, where
// arriving at the parent is enough.
ReachableMounts::Reach ReachableMounts::reachBelow(std::uint32_t entry) const
{
    const auto target = entries_[entry].target;
    const auto parent = parents_[entry];
    bool arrives = true;
    std::size_t from = 0; // where the folders in the parent start
    if (parent != none && entries_[parent].target == target) {
        arrives = reach_[parent] != Reach::Hidden;
        from = target.size();
    } else if (parent != none) {
        // A mount point outside its parent's, which no kernel gives, is on no
        // walk through it.
        arrives = reach_[parent] == Reach::Reached && isAbove(entries_[parent].target, target);
        from = entries_[parent].target.size();
    }
    for (std::size_t at = 0; arrives && at < target.size(); ++at) {
        const auto folder = target.substr(0, at == 0 ? 1 : at);
        if (target[at] == '/' && folder.size() > from && folder.size() < target.size())
            arrives = !latest_.contains({folder, parent});
    }
    if (!arrives)
        return Reach::Hidden;
    return covered_[entry] ? Reach::Covered : Reach::Reached;
}

// Up the parents to one whose reach is known or to the top, then down again;
// a loop of parents, which no kernel gives, reaches nothing.
ReachableMounts::Reach ReachableMounts::reachOf(std::uint32_t entry)
{
    std::vector<std::uint32_t> chain;
    auto above = entry;
    for (; above != none && reach_[above] == Reach::Unknown; above = parents_[above]) {
        reach_[above] = Reach::Asking;
        chain.push_back(above);
    }
    const bool looped = above != none && reach_[above] == Reach::Asking;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        reach_[*at] = looped ? Reach::Hidden : reachBelow(*at);
    return reach_[entry];
}

bool ReachableMounts::isReachable(std::size_t entry)
{
    return reachOf(static_cast<std::uint32_t>(entry)) == Reach::Reached;
}

bool ReachableMounts::crossesMountThatMayNotAnswer(std::size_t entry)
{
    // Only a reachable mount's parents surely lead to the top without a loop.
    if (!isReachable(entry))
        return false;
    for (auto below = entry, parent = std::size_t{parents_[entry]}; parent != none;
        below = parent, parent = parents_[parent]) {
        const auto& mount = entries_[parent];
        const bool entered = mount.target != entries_[below].target && mount.target != "/";
        if (entered && (isFuseFilesystem(mount.fsType) || isNetworkFilesystem(mount.fsType)))
            return true;
    }
    return false;
}

} // namespace velquarin
