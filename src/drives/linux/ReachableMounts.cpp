#include "drives/linux/ReachableMounts.h"

namespace velquarin {
namespace {

constexpr std::string_view rootPath = "/";

constexpr std::uint64_t hashStart = 0xcbf29ce484222325u;

// FNV-1a: the hash of a text's first bytes is the state after them, so one
// pass over a path gives the hashes of all its parents.
constexpr std::uint64_t hashStep(std::uint64_t hash, char c)
{
    return (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
}

std::uint64_t hashOf(std::string_view text)
{
    std::uint64_t hash = hashStart;
    for (const char c : text)
        hash = hashStep(hash, c);
    return hash;
}

// Calls visit(path, hash) for "/", "/a" and "/a/b" of "/a/b", top down.
template <typename Visit>
void forEachPathDownTo(std::string_view path, Visit visit)
{
    std::uint64_t hash = hashStart;
    for (std::size_t at = 0; at < path.size(); ++at) {
        if (path[at] == '/' && at > 0)
            visit(path.substr(0, at), hash);
        hash = hashStep(hash, path[at]);
        if (at == 0 && path[0] == '/')
            visit(rootPath, hash);
    }
    if (path != rootPath)
        visit(path, hash);
}

} // namespace

std::size_t ReachableMounts::slotOf(std::uint64_t hash, std::string_view path) const
{
    const std::size_t mask = paths_.size() - 1;
    for (std::size_t slot = hash & mask; !paths_.empty(); slot = (slot + 1) & mask) {
        const auto& known = paths_[slot];
        if (!known.text)
            break;
        if (known.hash == hash && std::string_view(known.text, known.length) == path)
            return slot;
    }
    return paths_.size();
}

ReachableMounts::Path& ReachableMounts::findOrAdd(std::uint64_t hash, std::string_view path, bool& added)
{
    if ((pathCount_ + 1) * 10 > paths_.size() * 7)
        grow();
    const std::size_t mask = paths_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        auto& known = paths_[slot];
        if (!known.text) {
            known.hash = hash;
            known.text = path.data();
            known.length = static_cast<std::uint32_t>(path.size());
            ++pathCount_;
            added = true;
            return known;
        }
        if (known.hash == hash && std::string_view(known.text, known.length) == path) {
            added = false;
            return known;
        }
    }
}

void ReachableMounts::grow()
{
    std::vector<Path> old(paths_.empty() ? 64 : paths_.size() * 2);
    old.swap(paths_);
    const std::size_t mask = paths_.size() - 1;
    for (const auto& known : old) {
        if (!known.text)
            continue;
        std::size_t slot = known.hash & mask;
        while (paths_[slot].text)
            slot = (slot + 1) & mask;
        paths_[slot] = known;
    }
}

void ReachableMounts::add(std::string_view target, bool keep, bool mayNotAnswer)
{
    const auto line = ++lines_;
    Path* own = nullptr;
    if (keep || mayNotAnswer) {
        const auto stored = targets_.copy(target);
        forEachPathDownTo(stored, [&](std::string_view path, std::uint64_t hash) {
            bool added = false;
            auto& known = findOrAdd(hash, path, added);
            if (path.size() == stored.size()) {
                own = &known;
                anyCovering_ |= !added;
            }
        });
        if (keep)
            kept_.push_back({stored, line});
    } else if (const auto slot = slotOf(hashOf(target), target); slot < paths_.size()) {
        own = &paths_[slot];
        anyCovering_ = true;
    }
    if (own) {
        own->line = line;
        own->mayNotAnswer = mayNotAnswer;
    }
}

bool ReachableMounts::isReachable(std::size_t kept) const
{
    if (!anyCovering_)
        return true;
    const auto& mount = kept_[kept];
    bool covered = false;
    forEachPathDownTo(mount.target,
        [&](std::string_view path, std::uint64_t hash) { covered |= paths_[slotOf(hash, path)].line > mount.line; });
    return !covered;
}

bool ReachableMounts::crossesMountThatMayNotAnswer(std::size_t kept) const
{
    const std::string_view mountPoint = kept_[kept].target;
    // A mount at a parent is on the path unless a mount higher up, later,
    // covers it.
    std::uint32_t latestAbove = 0;
    bool crosses = false;
    forEachPathDownTo(mountPoint, [&](std::string_view path, std::uint64_t hash) {
        const auto& latest = paths_[slotOf(hash, path)];
        if (path.size() == mountPoint.size() || latest.line <= latestAbove)
            return;
        crosses |= latest.mayNotAnswer && path != rootPath;
        latestAbove = latest.line;
    });
    return crosses;
}

} // namespace velquarin
