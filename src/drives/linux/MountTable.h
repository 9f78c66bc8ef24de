#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/types.h>

namespace velquarin {

// One line of a mountinfo table, as libmount parsed it (mount points already
// unescaped). The texts live only during the visit that is given the entry,
// and each is followed by a NUL, so data() can be handed to C functions.
struct MountEntry {
    std::uint32_t id; // the mount's ID, and its parent's (0 where the table has none)
    std::uint32_t parentId;
    dev_t device;
    std::string_view source;
    std::string_view target;
    std::string_view fsType;
};

// Reads a mountinfo table with libmount and calls visit for every entry, in
// table order. Lines libmount cannot parse are skipped. The table is handed to
// libmount a batch of lines at a time, and each batch's entries are released
// once visited, so that a table of any length costs the memory of one batch.
// Throws DriveServiceError when the table cannot be read, or is no regular
// file (a FIFO, a device).
void forEachMountEntry(const std::filesystem::path& mountinfo, const std::function<void(const MountEntry&)>& visit);

} // namespace velquarin
