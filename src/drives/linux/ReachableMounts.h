#pragma once

#include "drives/linux/MountTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velquarin {

// Which mounts a path walk to their mount point ends in, judged by the tree of
// mount IDs, not the order of lines: `mount --move` gives a mount a new parent
// but keeps its line.
class ReachableMounts {
public:
    // The entries must outlive this.
    explicit ReachableMounts(const std::vector<MountEntry>& entries);

    bool isReachable(std::size_t entry);

    // Whether the path to a reachable entry's point enters a FUSE or network
    // mount, which may never answer; one at "/" every path enters anyway.
    bool crossesMountThatMayNotAnswer(std::size_t entry);

private:
    static constexpr std::uint32_t none = UINT32_MAX;
    enum class Reach : std::uint8_t { Unknown, Asking, Hidden, Covered, Reached };

    // A mount point among the mounts of one parent entry (none at the top).
    struct Place {
        std::string_view path;
        std::uint32_t parent;
        friend bool operator==(const Place&, const Place&) = default;
    };
    struct PlaceHash {
        std::size_t operator()(const Place& place) const;
    };

    Reach reachOf(std::uint32_t entry);
    Reach reachBelow(std::uint32_t entry) const;

    const std::vector<MountEntry>& entries_;
    std::vector<std::uint32_t> parents_; // the first entry with the parent's ID
    std::vector<bool> covered_; // by a child at the same point
    std::vector<Reach> reach_;
    std::unordered_map<Place, std::uint32_t, PlaceHash> latest_; // the latest entry at each place
};

} // namespace velquarin
