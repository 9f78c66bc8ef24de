#pragma once

#include "drives/linux/TextArena.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace velquarin {

// Which mounts of a table can still be reached by path. A mount is covered by
// any later mount at its mount point or at a parent of it (a later "/" covers
// everything mounted before), and is then reached nowhere. The path down to a
// reached mount point crosses the mounts at its parents, and some of those
// (FUSE, network filesystems) may never answer.
//
// Fed every entry of the table in order, it keeps only the mounts asked for,
// those that may not answer, and the latest mount at each path above them.
// Paths are kept as a tree: each one is its parent path and the text added to
// it, so that the tens of thousands of mount points under one folder share
// it. The tree's nodes are found through a compact hash table, each path's
// hash and those of all its parents computed in one pass.
class ReachableMounts {
public:
    // The next entry of the table. keep asks for the mount to be kept: it then
    // gets the next number, from 0, by which the questions below name it.
    // mayNotAnswer marks a filesystem that a path walk must not enter.
    void add(std::string_view target, bool keep, bool mayNotAnswer);

    std::string target(std::size_t kept) const;
    std::size_t targetLength(std::size_t kept) const;
    bool isAtRoot(std::size_t kept) const;

    // Whether no later mount covers the kept mount.
    bool isReachable(std::size_t kept) const;

    // Whether the path to a reachable kept mount's point crosses a mount that
    // may not answer, other than the one at "/", which every path crosses.
    bool crossesMountThatMayNotAnswer(std::size_t kept) const;

private:
    static constexpr std::uint32_t noNode = UINT32_MAX;

    struct Kept {
        std::uint32_t node;
        std::uint32_t line;
    };
    // A path at or above a kept mount or one that may not answer, with the
    // latest mount there (line 0: none since the path became of interest).
    struct Node {
        const char* added; // the text after the parent's
        std::uint32_t length; // of added
        std::uint32_t parent; // noNode for a path without one
        std::uint32_t line : 31; // of the latest mount at the path
        std::uint32_t mayNotAnswer : 1;
        std::uint32_t hash; // of the whole path, for growing the table
    };

    static bool isRoot(const Node& node);
    std::uint32_t find(std::uint32_t hash, std::uint32_t parent, std::string_view added) const;
    std::uint32_t findOrAdd(std::uint32_t hash, std::uint32_t parent, std::string_view added, bool& isNew);
    void grow();
    // The nodes from the kept mount's path up to its top.
    std::vector<std::uint32_t> pathUp(std::size_t kept) const;

    TextArena texts_;
    // Deques, as they grow without a moment of holding both the old and the
    // new copy.
    std::deque<Node> nodes_;
    std::vector<std::uint32_t> slots_; // node + 1, 0 for free; a power of two in size
    std::deque<Kept> kept_;
    std::uint32_t lines_ = 0;
    // Whether any entry landed at or above an earlier kept mount; until then
    // every kept mount is reachable.
    bool anyCovering_ = false;
};

} // namespace velquarin
