// A mount table, written as the mountinfo of a fixture root with a handful of
// disks, through the service's walk and lettering and the full lookup. What
// the service letters is checked against the table as libmount parses it whole:
//   - "C" first if at all, at "/", then "D", "E"... without a gap, up to "Z";
//   - every other drive is no pseudo filesystem and no boot partition, one per
//     device, fixed ones first, and is reached at the last mount at its mount
//     point, which no later mount covers at a parent;
//   - only the kernel's device number or a btrfs-like source gives a drive a
//     block device (no FUSE or other source text chosen by whoever mounted);
//   - the path to each drive crosses a FUSE or network mount exactly when the
//     table says so;
//   - while letters are left, every reachable device that has one volume has
//     a letter;
//   - the lookup gives a number for C and D exactly when they are fixed.
#include "FixtureTree.h"

#include "drives/DriveSerialLookup.h"
#include "drives/DriveServiceError.h"
#include "drives/linux/DriveKindRules.h"
#include "drives/linux/LinuxVolumeTable.h"
#include "drives/linux/MountTable.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <libmount/libmount.h>
#include <memory>
#include <set>
#include <string>
#include <sys/sysmacros.h>
#include <vector>

namespace {

using namespace velquarin;
using velquarin::testing::FixtureTree;

struct Entry {
    dev_t device;
    std::string source;
    std::string target;
    std::string fsType;

    friend bool operator==(const Entry&, const Entry&) = default;
};

void check(bool holds)
{
    if (!holds)
        std::abort();
}

const FixtureTree& fixture()
{
    static const FixtureTree tree;
    static const bool populated = [] {
        tree.addDisk("sda", 8, 0);
        tree.addPartition("sda", "sda1", 8, 1);
        tree.addPartition("sda", "sda2", 8, 2);
        tree.addDisk("sdb", 8, 16, true);
        tree.addPartition("sdb", "sdb1", 8, 17);
        tree.addDisk("sr0", 11, 0, true);
        tree.addDisk("loop0", 7, 0);
        tree.addDisk("loop1", 7, 1);
        tree.addDisk("zram0", 252, 0);
        tree.addMapper("dm-0", "vg-root", 253, 0);
        tree.addDisk("nvme0n1", 259, 0);
        tree.addPartition("nvme0n1", "nvme0n1p1", 259, 1);
        // Every disk has an identifier in udev, so that no lookup asks statfs
        // for anything but "/".
        const std::vector<std::pair<unsigned, unsigned>> numbers{
            {8, 0}, {8, 1}, {8, 2}, {8, 16}, {8, 17}, {11, 0}, {7, 0}, {7, 1}, {252, 0}, {253, 0}, {259, 0}, {259, 1}};
        for (const auto& [majorNumber, minorNumber] : numbers) {
            char uuid[40];
            std::snprintf(uuid, sizeof uuid, "%04x%04x-0000-4000-8000-000000000000", majorNumber, minorNumber);
            tree.addUdevRecord(majorNumber, minorNumber, {"ID_FS_TYPE=ext4", std::string("ID_FS_UUID=") + uuid});
        }
        return true;
    }();
    (void)populated;
    return tree;
}

std::vector<Entry> parsedWhole(const std::filesystem::path& mountinfo)
{
    std::vector<Entry> entries;
    const std::unique_ptr<libmnt_table, void (*)(libmnt_table*)> table(mnt_new_table(), mnt_unref_table);
    check(table && mnt_table_parse_file(table.get(), mountinfo.c_str()) == 0);
    const std::unique_ptr<libmnt_iter, void (*)(libmnt_iter*)> iterator(mnt_new_iter(MNT_ITER_FORWARD), mnt_free_iter);
    libmnt_fs* fs = nullptr;
    const auto text = [](const char* value) { return std::string(value ? value : ""); };
    while (mnt_table_next_fs(table.get(), iterator.get(), &fs) == 0)
        entries.push_back({mnt_fs_get_devno(fs), text(mnt_fs_get_source(fs)), text(mnt_fs_get_target(fs)),
            text(mnt_fs_get_fstype(fs))});
    return entries;
}

// Whether parent is "/" above path, or path's leading components.
bool isStrictParent(const std::string& parent, const std::string& path)
{
    if (parent == path || !path.starts_with(parent))
        return false;
    return (parent == "/" && path.starts_with('/')) || path[parent.size()] == '/';
}

bool isReachable(const std::vector<Entry>& entries, std::size_t index)
{
    for (std::size_t later = index + 1; later < entries.size(); ++later) {
        const auto& target = entries[later].target;
        if (target == entries[index].target || isStrictParent(target, entries[index].target))
            return false;
    }
    return true;
}

bool mayNotAnswer(const std::string& fsType)
{
    return isFuseFilesystem(fsType) || isNetworkFilesystem(fsType.c_str());
}

// The path to entries[index]'s mount point crosses, at each strict parent
// other than "/", the last mount there, unless a later mount higher up covers it.
bool crossesMountThatMayNotAnswer(const std::vector<Entry>& entries, std::size_t index)
{
    const auto& mountPoint = entries[index].target;
    for (std::size_t at = 0; at < index; ++at) {
        const auto& parent = entries[at].target;
        if (parent == "/" || !isStrictParent(parent, mountPoint) || !mayNotAnswer(entries[at].fsType))
            continue;
        bool onPath = true;
        for (std::size_t later = at + 1; later < index && onPath; ++later) {
            const auto& target = entries[later].target;
            onPath = !(target == parent || isStrictParent(target, parent));
        }
        if (onPath)
            return true;
    }
    return false;
}

bool isBlockDeviceKind(int kind)
{
    return kind == FixedDrive || kind == RemovableDrive || kind == OpticalDrive;
}

std::size_t rank(int kind)
{
    static constexpr int order[] = {FixedDrive, RemovableDrive, OpticalDrive, NetworkDrive, RamDisk, UnknownDrive};
    return static_cast<std::size_t>(std::find(std::begin(order), std::end(order), kind) - std::begin(order));
}

bool isBootMountPoint(const std::string& target)
{
    return target == "/boot" || target == "/boot/efi" || target == "/efi";
}

void checkLettering(const std::vector<Entry>& entries, const std::vector<LinuxVolume>& volumes)
{
    check(volumes.size() <= 24);
    const bool hasC = !volumes.empty() && volumes.front().letter == "C";
    std::set<dev_t> devices;
    for (std::size_t index = 0; index < volumes.size(); ++index) {
        const auto& volume = volumes[index];
        const bool isC = hasC && index == 0;
        check(volume.letter == std::string(1, static_cast<char>((hasC ? 'C' : 'D') + index)));
        check(isC == (volume.mountPoint == "/"));
        check(volume.kind >= UnknownDrive && volume.kind <= RamDisk);
        check(devices.insert(volume.device).second);
        if (!isC) {
            check(!isPseudoFilesystem(volume.fsType.c_str()) && !isBootMountPoint(volume.mountPoint));
            if (index > (hasC ? 1u : 0u))
                check(rank(volumes[index - 1].kind) <= rank(volume.kind));
        }
        const auto last = std::find_if(
            entries.rbegin(), entries.rend(), [&](const Entry& entry) { return entry.target == volume.mountPoint; });
        check(last != entries.rend());
        const auto at = static_cast<std::size_t>(entries.rend() - last) - 1;
        check(isReachable(entries, at));
        check(last->fsType == volume.fsType && last->source == volume.source);
        if (volume.blockDevice || (!isC && isBlockDeviceKind(volume.kind)))
            check(major(last->device) != 0 || namesItsDeviceAsSource(volume.fsType));
        check(volume.mountPointBehindFuseOrNetwork == crossesMountThatMayNotAnswer(entries, at));
    }

    // Completeness, where no source joins anonymous mounts to a device.
    const std::size_t lettersUsed = volumes.size() - (hasC ? 1 : 0);
    std::set<dev_t> firstSeen;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const auto& entry = entries[index];
        const bool candidate = entry.target == "/" || !isPseudoFilesystem(entry.fsType.c_str());
        if (!candidate || !isReachable(entries, index))
            continue;
        if (major(entry.device) == 0 && namesItsDeviceAsSource(entry.fsType))
            return;
        if (!firstSeen.insert(entry.device).second || isBootMountPoint(entry.target) || lettersUsed == 23)
            continue;
        check(devices.count(entry.device) == 1);
    }
}

void checkLookup(const LinuxSystemRoots& roots, const std::vector<LinuxVolume>& volumes)
{
    const auto fixed = [&](const char* letter) {
        return std::any_of(volumes.begin(), volumes.end(),
            [&](const LinuxVolume& volume) { return volume.letter == letter && volume.kind == FixedDrive; });
    };
    try {
        const auto serials = DriveSerialLookup(linuxDriveServiceFactory(roots))();
        check(serials.c.has_value() == fixed("C"));
        check(serials.d.has_value() == fixed("D"));
    } catch (const DriveServiceError& error) {
        check(fixed("C") || fixed("D"));
        check(error.number() == EREMOTE);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& tree = fixture();
    tree.writeMountTableText(std::string(reinterpret_cast<const char*>(data), size));
    const auto mountinfo = tree.base() / "proc/self/mountinfo";

    const auto entries = parsedWhole(mountinfo);
    std::vector<Entry> walked;
    forEachMountEntry(mountinfo, [&](const MountEntry& entry) {
        walked.push_back(
            {entry.device, std::string(entry.source), std::string(entry.target), std::string(entry.fsType)});
    });
    check(walked == entries);

    const LinuxVolumeTable table(tree.roots());
    checkLettering(entries, table.volumes());
    checkLookup(tree.roots(), table.volumes());
    return 0;
}
