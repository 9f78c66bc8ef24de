#pragma once

#include "platform/linux/UniqueHandles.h"

#include <cstdint>
#include <filesystem>
#include <libmount/libmount.h>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace velquarin {

// One line of a mountinfo table, as libmount parsed it (mount points already
// unescaped). The texts belong to the MountTable and are NUL-terminated.
struct MountEntry {
    std::uint32_t id; // the mount's ID and its parent's, 0 where the table has none
    std::uint32_t parentId;
    dev_t device;
    std::string_view source;
    std::string_view target;
    std::string_view fsType;
};

// A mountinfo table read whole by libmount, in table order; lines libmount
// cannot parse are left out.
class MountTable {
public:
    // Throws SystemFailure when the table cannot be read or is no regular file.
    explicit MountTable(const std::filesystem::path& mountinfo);

    const std::vector<MountEntry>& entries() const { return entries_; }

private:
    UniquePtr<libmnt_table, mnt_unref_table> table_;
    std::vector<MountEntry> entries_;
};

} // namespace velquarin
