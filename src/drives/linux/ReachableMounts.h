#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velquarin {

// Which mounts of a table can still be reached by path. A mount is covered by
// any later mount at its mount point or at a parent of it (a later "/" covers
// everything mounted before), and is then reached nowhere. The path down to a
// reached mount point crosses the mounts at its parents, and some of those
// (FUSE, network filesystems) may never answer.
//
// Fed every entry of the table in order, it keeps only the mounts asked for,
// those that may not answer, and the latest mount at each path above them, so
// that each entry costs one lookup and each kept one a lookup per parent.
class ReachableMounts {
public:
    // The next entry of the table. keep asks for the mount to be kept: it then
    // gets the next number, from 0, by which the questions below name it.
    // mayNotAnswer marks a filesystem that a path walk must not enter.
    void add(std::string_view target, bool keep, bool mayNotAnswer);

    std::size_t keptCount() const { return kept_.size(); }
    std::string_view target(std::size_t kept) const { return *kept_[kept].target; }

    // Whether no later mount covers the kept mount.
    bool isReachable(std::size_t kept) const;

    // Whether the path to a reachable kept mount's point crosses a mount that
    // may not answer, other than the one at "/", which every path crosses.
    bool crossesMountThatMayNotAnswer(std::size_t kept) const;

private:
    struct Kept {
        const std::string* target;
        std::uint32_t line;
    };
    // The latest mount at a path; line 0 when none was seen since the path
    // became of interest.
    struct LatestMount {
        std::uint32_t line = 0;
        bool mayNotAnswer = false;
    };

    std::deque<std::string> targets_;
    std::vector<Kept> kept_;
    std::unordered_map<std::string_view, LatestMount> latest_;
    std::uint32_t lines_ = 0;
};

} // namespace velquarin
