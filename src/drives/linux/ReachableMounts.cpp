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

// Mount IDs are small numbers handed out in turn, and mostly listed in that
// order: their low bits as the slot keep neighbours together.
std::size_t ReachableMounts::NumberIndex::slotOf(std::uint64_t key, std::size_t mask)
{
    return static_cast<std::size_t>(key ^ (key >> 32)) & mask;
}

std::uint32_t ReachableMounts::NumberIndex::find(std::uint64_t key) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = slots_.empty() ? 0 : slotOf(key, mask); !slots_.empty() && slots_[slot].number != none;
        slot = (slot + 1) & mask) {
        if (slots_[slot].key == key)
            return slots_[slot].number;
    }
    return none;
}

void ReachableMounts::NumberIndex::set(std::uint64_t key, std::uint32_t number, bool keepFirst)
{
    if ((used_ + 1) * 10 > slots_.size() * 7)
        grow(slots_.empty() ? 64 : slots_.size() * 2);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = slotOf(key, mask);
    while (slots_[slot].number != none && slots_[slot].key != key)
        slot = (slot + 1) & mask;
    if (slots_[slot].number == none)
        ++used_;
    else if (keepFirst)
        return;
    slots_[slot] = {key, number};
}

void ReachableMounts::NumberIndex::reserve(std::size_t count)
{
    std::size_t size = 64;
    while (count * 10 > size * 7)
        size *= 2;
    if (size > slots_.size())
        grow(size);
}

void ReachableMounts::NumberIndex::grow(std::size_t size)
{
    std::vector<Slot> old(size, Slot{0, none});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const auto& entry : old) {
        if (entry.number == none)
            continue;
        std::size_t slot = slotOf(entry.key, mask);
        while (slots_[slot].number != none)
            slot = (slot + 1) & mask;
        slots_[slot] = entry;
    }
}

// Probes compare the hashes kept in the slots before they look at a node.
std::uint32_t ReachableMounts::find(std::uint32_t hash, std::uint32_t parent, std::string_view added) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; !slots_.empty() && slots_[slot].node != none; slot = (slot + 1) & mask) {
        if (slots_[slot].hash != hash)
            continue;
        const auto& node = nodes_[slots_[slot].node];
        if (node.parent == parent && std::string_view(node.added, node.length) == added)
            return slots_[slot].node;
    }
    return none;
}

std::uint32_t ReachableMounts::findOrAdd(std::uint32_t hash, std::uint32_t parent, std::string_view added)
{
    if (const auto known = find(hash, parent, added); known != none)
        return known;
    if ((nodes_.size() + 1) * 10 > slots_.size() * 7)
        grow();
    const auto stored = texts_.copy(added);
    const auto node = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back({stored.data(), static_cast<std::uint32_t>(stored.size()), 0, parent, hash, none});
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot].node != none)
        slot = (slot + 1) & mask;
    slots_[slot] = {hash, node};
    return node;
}

void ReachableMounts::grow()
{
    const auto size = slots_.empty() ? 64 : slots_.size() * 2;
    slots_.clear();
    slots_.shrink_to_fit();
    slots_.resize(size, Slot{0, none});
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t node = 0; node < nodes_.size(); ++node) {
        std::size_t slot = nodes_[node].hash & mask;
        while (slots_[slot].node != none)
            slot = (slot + 1) & mask;
        slots_[slot] = {nodes_[node].hash, node};
    }
}

std::uint32_t ReachableMounts::nodeOf(std::string_view target)
{
    std::uint32_t node = none;
    std::size_t start = 0;
    forEachPathDownTo(target, [&](std::size_t end, std::uint32_t hash) {
        node = findOrAdd(hash, node, target.substr(start, end - start));
        start = end;
    });
    return node;
}

std::uint32_t ReachableMounts::knownNodeOf(std::string_view target) const
{
    std::uint32_t node = none;
    std::size_t start = 0;
    bool missing = false;
    forEachPathDownTo(target, [&](std::size_t end, std::uint32_t hash) {
        if (!missing)
            node = find(hash, node, target.substr(start, end - start));
        missing = node == none;
        start = end;
    });
    return node;
}

std::uint64_t ReachableMounts::atPathIn(std::uint32_t node, std::uint32_t parent)
{
    return static_cast<std::uint64_t>(node) << 32 | parent;
}

void ReachableMounts::add(
    std::uint32_t id, std::uint32_t parentId, std::string_view target, bool keep, bool mayNotAnswer)
{
    const auto line = static_cast<std::uint32_t>(lines_.size());
    lines_.push_back({id, parentId, keep ? nodeOf(target) : none, mayNotAnswer, Reach::Unknown});
    if (keep)
        kept_.push_back(line);
    else
        unplaced_.push_back({line, texts_.copy(target)});
}

void ReachableMounts::settle()
{
    if (settled_)
        return;
    settled_ = true;
    // An entry that is not kept matters only at or above a kept mount's
    // point: as its parent, or covering it. Its path is then one of the
    // kept mounts' paths, or it has none.
    for (const auto& [line, target] : unplaced_)
        lines_[line].node = knownNodeOf(target);
    unplaced_.clear();
    unplaced_.shrink_to_fit();
    // Mount IDs are small numbers handed out in turn: a table of lines by ID
    // costs less than a hash, unless the IDs are few and far between.
    std::uint32_t highestId = 0;
    for (const auto& entry : lines_)
        highestId = std::max(highestId, entry.id);
    if (highestId < 4 * lines_.size() + 1024) {
        linesByDenseId_.assign(std::size_t{highestId} + 1, none);
        for (std::uint32_t line = lines_.size(); line-- > 0;)
            linesByDenseId_[lines_[line].id] = line;
    } else {
        linesById_.reserve(lines_.size());
        for (std::uint32_t line = 0; line < lines_.size(); ++line)
            linesById_.set(lines_[line].id, line, true);
    }
    for (std::uint32_t line = 0; line < lines_.size(); ++line) {
        auto& entry = lines_[line];
        // The namespace's first mount names itself as its parent.
        entry.parent = entry.parent == entry.id ? none : lineWithId(entry.parent);
        if (entry.node == none)
            continue;
        auto& node = nodes_[entry.node];
        if (node.latest != none && !node.mixed && lines_[node.latest].parent != entry.parent) {
            node.mixed = 1;
            latestAtPathIn_.set(atPathIn(entry.node, lines_[node.latest].parent), node.latest, false);
        }
        if (node.mixed)
            latestAtPathIn_.set(atPathIn(entry.node, entry.parent), line, false);
        node.latest = line;
    }
}

std::uint32_t ReachableMounts::lineWithId(std::uint32_t id) const
{
    if (linesByDenseId_.empty())
        return linesById_.find(id);
    return id < linesByDenseId_.size() ? linesByDenseId_[id] : none;
}

std::uint32_t ReachableMounts::latestAt(std::uint32_t node, std::uint32_t parent) const
{
    const auto& at = nodes_[node];
    if (at.mixed)
        return latestAtPathIn_.find(atPathIn(node, parent));
    return at.latest != none && lines_[at.latest].parent == parent ? at.latest : none;
}

// The walk gets to a mount's point through its parent: into the parent's own
// folders, unless the mount sits on top of the parent at the same point, where
// arriving at the parent is enough. Another mount of the same parent at a
// folder on the way, or at the same point mounted later, takes the walk
// away; a mount on top of this one takes its place.
ReachableMounts::Reach ReachableMounts::reachBelow(std::uint32_t line) const
{
    const auto& entry = lines_[line];
    // Above no kept mount: only a parent of a mount outside its point.
    if (entry.node == none)
        return Reach::Hidden;
    const auto parent = entry.parent;
    const auto parentNode = parent == none ? none : lines_[parent].node;
    bool arrives = false;
    if (parent != none && parentNode == entry.node) {
        arrives = lines_[parent].reach != Reach::Hidden;
    } else {
        arrives = parent == none || lines_[parent].reach == Reach::Reached;
        auto node = nodes_[entry.node].parent;
        for (; arrives && node != none && node != parentNode; node = nodes_[node].parent)
            arrives = latestAt(node, parent) == none;
        // A mount point outside its parent's, which no kernel gives, is on no
        // walk through it.
        arrives = arrives && node == parentNode;
    }
    // A later mount of the same parent at the same point hides the entry
    // with all it holds; a mount on top of it covers it.
    const auto latestBeside = latestAt(entry.node, parent);
    if (!arrives || (latestBeside != none && latestBeside > line))
        return Reach::Hidden;
    return latestAt(entry.node, line) != none ? Reach::Covered : Reach::Reached;
}

// Up the parents to one whose reach is known or to the top, then down again;
// a loop of parents, which no kernel gives, reaches nothing.
ReachableMounts::Reach ReachableMounts::reachOf(std::uint32_t line)
{
    settle();
    if (lines_[line].reach != Reach::Unknown)
        return lines_[line].reach;
    // Most often the parent's reach is known already.
    const auto parent = lines_[line].parent;
    if (parent == none || (lines_[parent].reach != Reach::Unknown && lines_[parent].reach != Reach::Asking))
        return lines_[line].reach = reachBelow(line);

    std::vector<std::uint32_t> chain{line};
    lines_[line].reach = Reach::Asking;
    for (auto above = parent; above != none; above = lines_[above].parent) {
        const auto known = lines_[above].reach;
        if (known == Reach::Asking) {
            for (const auto looped : chain)
                lines_[looped].reach = Reach::Hidden;
            return Reach::Hidden;
        }
        if (known != Reach::Unknown)
            break;
        lines_[above].reach = Reach::Asking;
        chain.push_back(above);
    }
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        lines_[*at].reach = reachBelow(*at);
    return lines_[line].reach;
}

std::string ReachableMounts::target(std::size_t kept) const
{
    std::vector<std::uint32_t> up;
    for (auto node = lines_[kept_[kept]].node; node != none; node = nodes_[node].parent)
        up.push_back(node);
    std::string path;
    for (auto node = up.rbegin(); node != up.rend(); ++node)
        path.append(nodes_[*node].added, nodes_[*node].length);
    return path;
}

std::size_t ReachableMounts::targetLength(std::size_t kept) const
{
    std::size_t length = 0;
    for (auto node = lines_[kept_[kept]].node; node != none; node = nodes_[node].parent)
        length += nodes_[node].length;
    return length;
}

bool ReachableMounts::isRoot(const Node& node)
{
    return node.parent == none && std::string_view(node.added, node.length) == "/";
}

bool ReachableMounts::isAtRoot(std::size_t kept) const
{
    return isRoot(nodes_[lines_[kept_[kept]].node]);
}

std::uint32_t ReachableMounts::mountId(std::size_t kept) const
{
    return lines_[kept_[kept]].id;
}

bool ReachableMounts::isReachable(std::size_t kept)
{
    return reachOf(kept_[kept]) == Reach::Reached;
}

bool ReachableMounts::crossesMountThatMayNotAnswer(std::size_t kept)
{
    // Only a reachable mount's parents surely lead to the top without a loop.
    if (!isReachable(kept))
        return false;
    auto below = kept_[kept];
    for (auto parent = lines_[below].parent; parent != none; below = parent, parent = lines_[parent].parent) {
        const auto& mount = lines_[parent];
        const bool entered = mount.node != lines_[below].node;
        if (entered && mount.mayNotAnswer && !isRoot(nodes_[mount.node]))
            return true;
    }
    return false;
}

} // namespace velquarin
