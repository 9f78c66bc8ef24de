#include "MountTableGenerator.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace velquarin::bench {
namespace fs = std::filesystem;

std::string generatedMountTable(std::size_t entries)
{
    std::string text;
    text.reserve(entries * 90);
    text += "21 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,errors=remount-ro\n";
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

namespace {

void writeFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

BenchSystem::BenchSystem()
{
    std::string pattern = (fs::temp_directory_path() / "velquarin-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder for the benchmark");
    base_ = pattern;
    const auto disk = base_ / "sys/devices/block/vda";
    writeFile(disk / "dev", "254:0\n");
    writeFile(disk / "uevent", "MAJOR=254\nMINOR=0\nDEVNAME=vda\n");
    writeFile(disk / "removable", "0\n");
    fs::create_directories(base_ / "sys/dev/block");
    fs::create_directories(base_ / "sys/class/block");
    fs::create_symlink(disk, base_ / "sys/dev/block/254:0");
    fs::create_symlink(disk, base_ / "sys/class/block/vda");
    writeFile(base_ / "udev/data/b254:0", "E:ID_FS_TYPE=ext4\nE:ID_FS_UUID=3e6be9de-8139-4a0c-b5b2-2e2f6b4e7a10\n");
    fs::create_directories(base_ / "dev");
    fs::create_directories(base_ / "proc/self");
}

BenchSystem::~BenchSystem()
{
    std::error_code ignored;
    fs::remove_all(base_, ignored);
}

void BenchSystem::useTable(const std::string& text) const
{
    writeFile(base_ / "proc/self/mountinfo", text);
}

void BenchSystem::useTableFile(const fs::path& file) const
{
    const auto mountinfo = base_ / "proc/self/mountinfo";
    fs::remove(mountinfo);
    fs::create_symlink(fs::absolute(file), mountinfo);
}

LinuxSystemRoots BenchSystem::roots() const
{
    return {base_ / "proc", base_ / "sys", base_ / "dev", base_ / "udev"};
}

} // namespace velquarin::bench
