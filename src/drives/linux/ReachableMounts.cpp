#include "drives/linux/ReachableMounts.h"

#include <algorithm>

namespace velquarin {
namespace {

constexpr std::uint64_t hashStart = 0xcbf29ce484222325u;

// FNV-1a: the hash of a text's first bytes is the state after them, so one
// pass over a path gives the hashes of all its parents.
constexpr std::uint64_t hashStep(std::uint64_t hash, char c)
{
    return (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
}

constexpr std::uint32_t folded(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// Calls visit(end, hash) for the ends of "/", "/a" and "/a/b" in "/a/b", top
// down: before every '/' but a leading one, after a leading one, and at the end.
template <typename Visit>
void forEachPathDownTo(std::string_view path, Visit visit)
{
    std::uint64_t hash = hashStart;
    for (std::size_t at = 0; at < path.size(); ++at) {
        if (path[at] == '/' && at > 0)
            visit(at, folded(hash));
        hash = hashStep(hash, path[at]);
        if (at == 0 && path[0] == '/' && path.size() > 1)
            visit(std::size_t{1}, folded(hash));
    }
    visit(path.size(), folded(hash));
}

} // namespace

std::uint32_t ReachableMounts::find(std::uint32_t hash, std::uint32_t parent, std::string_view added) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; !slots_.empty() && slots_[slot] != 0; slot = (slot + 1) & mask) {
        const auto& node = nodes_[slots_[slot] - 1];
        if (node.hash == hash && node.parent == parent && std::string_view(node.added, node.length) == added)
            return slots_[slot] - 1;
    }
    return noNode;
}

std::uint32_t ReachableMounts::findOrAdd(std::uint32_t hash, std::uint32_t parent, std::string_view added, bool& isNew)
{
    isNew = false;
    if (const auto known = find(hash, parent, added); known != noNode)
        return known;
    if ((nodes_.size() + 1) * 10 > slots_.size() * 7)
        grow();
    const auto stored = texts_.copy(added);
    nodes_.push_back({stored.data(), static_cast<std::uint32_t>(stored.size()), parent, 0, 0, hash});
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot] != 0)
        slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(nodes_.size());
    isNew = true;
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

void ReachableMounts::grow()
{
    const auto size = slots_.empty() ? 64 : slots_.size() * 2;
    slots_.clear();
    slots_.shrink_to_fit();
    slots_.resize(size, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t index = 0; index < nodes_.size(); ++index) {
        std::size_t slot = nodes_[index].hash & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(index + 1);
    }
}

void ReachableMounts::add(std::string_view target, bool keep, bool mayNotAnswer)
{
    const auto line = ++lines_;
    const bool kept = keep || mayNotAnswer;
    std::uint32_t node = noNode;
    std::size_t start = 0;
    bool missing = false;
    forEachPathDownTo(target, [&](std::size_t end, std::uint32_t hash) {
        if (missing)
            return;
        const auto added = target.substr(start, end - start);
        start = end;
        bool isNew = false;
        const auto parent = node;
        node = kept ? findOrAdd(hash, parent, added, isNew) : find(hash, parent, added);
        // A path no kept mount lies at or below covers nothing.
        missing = node == noNode;
        if (end == target.size())
            anyCovering_ |= !missing && !isNew;
    });
    if (missing)
        return;
    nodes_[node].line = line;
    nodes_[node].mayNotAnswer = mayNotAnswer;
    if (keep)
        kept_.push_back({node, line});
}

std::vector<std::uint32_t> ReachableMounts::pathUp(std::size_t kept) const
{
    std::vector<std::uint32_t> up;
    for (auto node = kept_[kept].node; node != noNode; node = nodes_[node].parent)
        up.push_back(node);
    return up;
}

std::string ReachableMounts::target(std::size_t kept) const
{
    auto up = pathUp(kept);
    std::string path;
    for (auto node = up.rbegin(); node != up.rend(); ++node)
        path.append(nodes_[*node].added, nodes_[*node].length);
    return path;
}

std::size_t ReachableMounts::targetLength(std::size_t kept) const
{
    std::size_t length = 0;
    for (auto node = kept_[kept].node; node != noNode; node = nodes_[node].parent)
        length += nodes_[node].length;
    return length;
}

bool ReachableMounts::isRoot(const Node& node)
{
    return node.parent == noNode && std::string_view(node.added, node.length) == "/";
}

bool ReachableMounts::isAtRoot(std::size_t kept) const
{
    return isRoot(nodes_[kept_[kept].node]);
}

bool ReachableMounts::isReachable(std::size_t kept) const
{
    if (!anyCovering_)
        return true;
    const auto line = kept_[kept].line;
    for (auto node = kept_[kept].node; node != noNode; node = nodes_[node].parent) {
        if (nodes_[node].line > line)
            return false;
    }
    return true;
}

bool ReachableMounts::crossesMountThatMayNotAnswer(std::size_t kept) const
{
    const auto up = pathUp(kept);
    // A mount at a parent is on the path unless a mount higher up, later,
    // covers it. The top one, at "/", every path crosses.
    std::uint32_t latestAbove = 0;
    bool crosses = false;
    for (auto node = up.rbegin(); node + 1 < up.rend(); ++node) {
        const auto& parent = nodes_[*node];
        if (parent.line <= latestAbove)
            continue;
        crosses |= parent.mayNotAnswer && !isRoot(parent);
        latestAbove = parent.line;
    }
    return crosses;
}

} // namespace velquarin
