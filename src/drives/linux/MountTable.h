#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <sys/types.h>

struct libmnt_table;

namespace velquarin {

// One line of a mountinfo table, as libmount parsed it (mount points already
// unescaped). The texts live as long as the MountTable that gave them, and each
// is followed by a NUL, so data() can be handed to C functions.
struct MountEntry {
    dev_t device;
    std::string_view source;
    std::string_view target;
    std::string_view fsType;
};

// A mountinfo table read with libmount. Lines libmount cannot parse are skipped.
class MountTable {
public:
    // Throws DriveServiceError when the table cannot be read.
    explicit MountTable(const std::filesystem::path& mountinfo);

    // Calls visit for every entry, in table order.
    void forEach(const std::function<void(const MountEntry&)>& visit) const;

private:
    struct Release {
        void operator()(libmnt_table* table) const;
    };
    std::unique_ptr<libmnt_table, Release> table_;
};

} // namespace velquarin
