/*
 * Builds the input of the lookup benchmarks: the text of a made-up mount table and the fixture
 * tree around it. The table's first line puts "/" on device 254:0, and addRootDisk() enters that
 * same number in the tree, so the two must change together. linkMountTable() replaces the tree's
 * own table with a link to an existing file.
 */
#include "MountTableGenerator.h"

namespace velquarin::bench {
namespace fs = std::filesystem;

std::string generatedMountTable(std::size_t entries)
{
    std::string text;
    text.reserve(entries * 90);
    text += "21 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,errors=remount-ro\n";
    // The root line is the first entry, so ids go on from 22, each with 21, the root mount, as its
    // parent.
    for (std::size_t index = 1; index < entries; ++index) {
        const auto id = std::to_string(21 + index);
        const auto n = std::to_string(index);
        switch (index % 7) {
        case 0:
            text += id + " 21 0:" + std::to_string(100 + index) + " / /run/user/" + n
                + " rw,nosuid,nodev,relatime shared:2 - tmpfs tmpfs rw,size=1638400k,mode=700\n";
            break;
        case 1:
            text += id + " 21 0:" + std::to_string(100 + index) + " / /sys/fs/cgroup/unit" + n
                + " rw,nosuid,nodev,noexec,relatime - cgroup2 cgroup2 rw,nsdelegate\n";
            break;
        case 2:
            text += id + " 21 254:0 /srv/data" + n + " /var/lib/bind" + n + " rw,relatime - ext4 /dev/vda rw\n";
            break;
        case 3:
            // Loop numbers wrap, so large tables repeat them: index 1025 gives 7:1 and /dev/loop1
            // again.
            text += id + " 21 7:" + std::to_string(index % 1024) + " / /snap/package" + n
                + "/1 ro,nodev,relatime shared:3 - squashfs /dev/loop" + std::to_string(index % 1024) + " ro\n";
            break;
        case 4:
            text += id + " 21 0:" + std::to_string(100 + index) + " / /mnt/nas" + n
                + " rw,relatime - nfs4 nas.example:/export/" + n + " rw,vers=4.2,addr=10.0.0.2\n";
            break;
        case 5:
            text += id + " 21 0:" + std::to_string(100 + index) + " / /media/user/My\\040Files\\040" + n
                + " rw,nosuid,nodev - fuse.portal portal rw,user_id=1000\n";
            break;
        default:
            text += id + " 21 0:" + std::to_string(100 + index) + " / /proc/sys/fs/binfmt_misc" + n
                + " rw,relatime - binfmt_misc binfmt_misc rw\n";
            break;
        }
    }
    return text;
}

void addRootDisk(const test::FixtureTree& tree)
{
    tree.addDisk("vda", 254, 0);
    tree.addUdevRecord(254, 0, {"ID_FS_TYPE=ext4", "ID_FS_UUID=3e6be9de-8139-4a0c-b5b2-2e2f6b4e7a10"});
}

void linkMountTable(const test::FixtureTree& tree, const fs::path& file)
{
    const auto mountinfo = tree.roots().proc / "self/mountinfo";
    // create_symlink() fails on a name that exists, while remove() accepts a missing one.
    fs::remove(mountinfo);
    // A relative target would be resolved from the link's own folder, hence absolute().
    fs::create_symlink(fs::absolute(file), mountinfo);
}

} // namespace velquarin::bench
