// The udev record reader against a plain reading of the record's lines (the
// last ID_FS_TYPE and ID_FS_UUID property wins, as for libudev), both on the
// text and through a database file, which must be ignored past its size cap.
#include "FixtureTree.h"

#include "drives/linux/UdevDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/sysmacros.h>

namespace {

velquarin::FilesystemIdentifier expectedFilesystem(const std::string& record)
{
    velquarin::FilesystemIdentifier found;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("E:ID_FS_TYPE=", 0) == 0)
            found.type = line.substr(13);
        else if (line.rfind("E:ID_FS_UUID=", 0) == 0)
            found.uuid = line.substr(13);
    }
    return found;
}

// Records larger than this are no records.
constexpr std::size_t recordLimit = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string record(reinterpret_cast<const char*>(data), size);
    const auto expected = expectedFilesystem(record);
    if (velquarin::udevFilesystemInRecord(record) != expected)
        std::abort();

    static const velquarin::test::FixtureTree tree;
    std::ofstream(tree.base() / "udev/data/b8:1", std::ios::binary | std::ios::trunc) << record;
    const auto read = velquarin::udevDatabaseAt(tree.roots().udev)->filesystemOf(makedev(8, 1));
    const bool recorded = size <= recordLimit && (!expected.type.empty() || !expected.uuid.empty());
    if (read.has_value() != recorded || (read && *read != expected))
        std::abort();
    return 0;
}
