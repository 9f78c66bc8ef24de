#pragma once

#include "drives/linux/TextArena.h"

#include <cstddef>
#include <cstdint>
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
// An entry costs one lookup, a kept one a lookup per parent, in a compact
// table of the paths' hashes, each computed in one pass over the path.
class ReachableMounts {
public:
    // The next entry of the table. keep asks for the mount to be kept: it then
    // gets the next number, from 0, by which the questions below name it.
    // mayNotAnswer marks a filesystem that a path walk must not enter.
    void add(std::string_view target, bool keep, bool mayNotAnswer);

    std::size_t keptCount() const { return kept_.size(); }
    std::string_view target(std::size_t kept) const { return kept_[kept].target; }

    // Whether no later mount covers the kept mount.
    bool isReachable(std::size_t kept) const;

    // Whether the path to a reachable kept mount's point crosses a mount that
    // may not answer, other than the one at "/", which every path crosses.
    bool crossesMountThatMayNotAnswer(std::size_t kept) const;

private:
    struct Kept {
        std::string_view target;
        std::uint32_t line;
    };
    // A path at or above a kept mount or one that may not answer, with the
    // latest mount there (line 0: none since the path became of interest).
    struct Path {
        std::uint64_t hash = 0;
        const char* text = nullptr;
        std::uint32_t length = 0;
        std::uint32_t line : 31 = 0;
        std::uint32_t mayNotAnswer : 1 = 0;
    };

    // The slot of a known path, or paths_.size().
    std::size_t slotOf(std::uint64_t hash, std::string_view path) const;
    Path& findOrAdd(std::uint64_t hash, std::string_view path, bool& added);
    void grow();

    TextArena targets_;
    std::vector<Kept> kept_;
    std::vector<Path> paths_; // open addressing, a power of two in size
    std::size_t pathCount_ = 0;
    std::uint32_t lines_ = 0;
    // Whether any entry landed at or above an earlier kept mount; until then
    // every kept mount is reachable.
    bool anyCovering_ = false;
};

} // namespace velquarin
