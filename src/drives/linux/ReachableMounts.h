#pragma once

#include "drives/linux/TextArena.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace velquarin {

// Which mounts of a table can still be reached by path, by the mount tree that
// the table's mount and parent IDs describe, whatever the order of its lines
// (a mount moved with `mount --move` keeps its place in the table but gets a
// new parent). A mount is reached when a path walk to its mount point ends in
// it: the walk enters its parent (or the mount is at the top of the table's
// tree, its parent not listed), no other mount of the same parent sits at a
// folder above its mount point or, mounted later, at the point itself, and
// nothing is mounted on top of it. The
// mounts on the way are its ancestors, except those that only lie beneath
// another mount at the same point; some of those (FUSE, network filesystems)
// may never answer.
//
// Paths are kept as a tree: each one is its parent path and the text added to
// it, so that the tens of thousands of mount points under one folder share
// it. The tree's nodes are found through a compact hash table, each path's
// hash and those of all its parents computed in one pass.
class ReachableMounts {
public:
    // The next entry of the table. keep asks for the mount to be kept: it then
    // gets the next number, from 0, by which the questions below name it.
    // mayNotAnswer marks a filesystem that a path walk must not enter.
    void add(std::uint32_t id, std::uint32_t parentId, std::string_view target, bool keep, bool mayNotAnswer);

    std::string target(std::size_t kept) const;
    std::size_t targetLength(std::size_t kept) const;
    bool isAtRoot(std::size_t kept) const;
    std::uint32_t mountId(std::size_t kept) const;

    // Whether a path walk to the kept mount's point ends in it. Asked once
    // every entry is added; the first question settles the tree.
    bool isReachable(std::size_t kept);

    // Whether the path to a reachable kept mount's point enters a mount that
    // may not answer, other than one at "/", which every path enters.
    bool crossesMountThatMayNotAnswer(std::size_t kept);

private:
    static constexpr std::uint32_t none = UINT32_MAX;

    // A path that a kept mount's point is or lies below.
    struct Node {
        const char* added; // the text after the parent's
        std::uint32_t length : 31; // of added
        // Whether entries of more than one parent are mounted at the path:
        // then latestAtPathIn_ knows the latest of each.
        std::uint32_t mixed : 1;
        std::uint32_t parent; // none for a path without one
        std::uint32_t hash; // of the whole path, for growing the table
        std::uint32_t latest; // the latest entry mounted at the path, once settled
    };
    struct Slot {
        std::uint32_t hash;
        std::uint32_t node; // none for a free slot
    };
    // How far a walk to the entry's mount point gets: not there, there but
    // into a mount on top of it, or into the entry. Found at the first
    // question.
    enum class Reach : std::uint8_t { Unknown, Asking, Hidden, Covered, Reached };
    struct Line {
        std::uint32_t id;
        // The parent's mount ID; once settled, the parent's line, or none at
        // the top of the tree.
        std::uint32_t parent;
        std::uint32_t node;
        bool mayNotAnswer;
        Reach reach;
    };

    // Numbers found by a 64-bit key through open addressing: the lines by
    // mount ID, and the latest line mounted at a mixed path within a parent.
    class NumberIndex {
    public:
        std::uint32_t find(std::uint64_t key) const;
        // Sets the number of a key, or keeps the first one.
        void set(std::uint64_t key, std::uint32_t number, bool keepFirst);
        void reserve(std::size_t count);

    private:
        struct Slot {
            std::uint64_t key;
            std::uint32_t number; // none for a free slot
        };
        static std::size_t slotOf(std::uint64_t key, std::size_t mask);
        void grow(std::size_t size);

        std::vector<Slot> slots_; // a power of two in size
        std::size_t used_ = 0;
    };

    static bool isRoot(const Node& node);
    static std::uint64_t atPathIn(std::uint32_t node, std::uint32_t parent);
    std::uint32_t find(std::uint32_t hash, std::uint32_t parent, std::string_view added) const;
    std::uint32_t findOrAdd(std::uint32_t hash, std::uint32_t parent, std::string_view added);
    void grow();
    std::uint32_t nodeOf(std::string_view target);
    // The node of a path that is already one, or none.
    std::uint32_t knownNodeOf(std::string_view target) const;
    // Finds each entry's parent, the first entry with its parent's mount ID:
    // the entries whose parents the table does not list (those outside a
    // chroot) are all at the top, side by side.
    void settle();
    // The first entry with this mount ID, or none.
    std::uint32_t lineWithId(std::uint32_t id) const;
    // The latest entry of that parent mounted at the path, or none.
    std::uint32_t latestAt(std::uint32_t node, std::uint32_t parent) const;
    Reach reachOf(std::uint32_t line);
    Reach reachBelow(std::uint32_t line) const;

    TextArena texts_;
    // Deques, as they grow without a moment of holding both the old and the
    // new copy.
    std::deque<Node> nodes_;
    std::vector<Slot> slots_; // a power of two in size
    std::deque<Line> lines_;
    // The entries not kept, with their mount points, until the tree is
    // settled: only then is it known which of them lie at or above a kept
    // mount.
    struct Unplaced {
        std::uint32_t line;
        std::string_view target; // in texts_
    };
    std::vector<Unplaced> unplaced_;
    std::vector<std::uint32_t> linesByDenseId_; // by mount ID, where IDs are dense
    NumberIndex linesById_; // where they are not
    NumberIndex latestAtPathIn_; // by path and parent line, for mixed paths
    bool settled_ = false;
    std::deque<std::uint32_t> kept_; // lines
};

} // namespace velquarin
