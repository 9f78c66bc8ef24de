// A mount table, written as the mountinfo of a fixture root with a handful of
// disks, through the service's walk and lettering and the full lookup. What
// the service letters is checked against the table as libmount parses it whole:
//   - "C" first, at "/" or, where no mount at "/" is reached, for the
//     filesystem of the root directory; then "D", "E"... without a gap, up to
//     "Z";
//   - every other drive is no system filesystem and no boot partition, one per
//     device, fixed ones first, and is reached at its mount point by the mount
//     tree the table's IDs describe, whatever the order of the lines;
//   - only the kernel's device number or a btrfs-like source gives a drive a
//     block device (no FUSE or other source text chosen by whoever mounted);
//   - the path to each drive enters a FUSE or network mount exactly when the
//     tree says so;
//   - while letters are left, every reachable device that has one volume has
//     a letter;
//   - the lookup gives a number for C and D exactly when they are fixed, or
//     fails because the number would come from a mount that may not answer,
//     from one the table only names (the fixture's "/" is the real one), or
//     from one that has no filesystem id.
#include "FixtureTree.h"

#include "drives/DriveSerialLookup.h"
#include "drives/linux/DriveKindRules.h"
#include "drives/linux/LinuxVolumeTable.h"
#include "drives/linux/MountTable.h"
#include "platform/SystemFailure.h"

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
using velquarin::test::FixtureTree;

struct Entry {
    std::uint32_t id;
    std::uint32_t parentId;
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
        entries.push_back({static_cast<std::uint32_t>(mnt_fs_get_id(fs)),
            static_cast<std::uint32_t>(mnt_fs_get_parent_id(fs)), mnt_fs_get_devno(fs), text(mnt_fs_get_source(fs)),
            text(mnt_fs_get_target(fs)), text(mnt_fs_get_fstype(fs))});
    return entries;
}

// Whether parent is "/" above path, or path's leading components.
bool isStrictParent(const std::string& parent, const std::string& path)
{
    if (parent == path || !path.starts_with(parent))
        return false;
    return (parent == "/" && path.starts_with('/')) || path[parent.size()] == '/';
}

bool isAtOrBelow(const std::string& path, const std::string& top)
{
    return path == top || isStrictParent(top, path);
}

constexpr std::size_t noEntry = SIZE_MAX;

// The first entry with the parent's ID; an entry naming itself has none.
std::size_t parentOf(const std::vector<Entry>& entries, std::size_t index)
{
    if (entries[index].parentId == entries[index].id)
        return noEntry;
    for (std::size_t at = 0; at < entries.size(); ++at)
        if (entries[at].id == entries[index].parentId)
            return at;
    return noEntry;
}

// Entries whose parents the table does not list are side by side at the top.
bool areSiblings(const std::vector<Entry>& entries, std::size_t one, std::size_t other)
{
    return parentOf(entries, one) == parentOf(entries, other);
}

enum class Reach { Hidden, Covered, Reached };

// How far a walk to the entry's mount point gets, from the definition: its
// parent is entered (or only arrived at, where the entry sits on top of it at
// the same point), no sibling sits at a folder between the parent's point and
// its own or at the same point later, and no mount sits on top of it. A loop
// of parents reaches nothing.
Reach reachOf(const std::vector<Entry>& entries, std::size_t index, std::size_t depth = 0)
{
    const auto& entry = entries[index];
    const auto parent = parentOf(entries, index);
    bool arrives = true;
    if (parent != noEntry) {
        if (depth > entries.size())
            return Reach::Hidden;
        const auto parentReach = reachOf(entries, parent, depth + 1);
        const bool onTop = entries[parent].target == entry.target;
        arrives = onTop ? parentReach != Reach::Hidden
                        : parentReach == Reach::Reached && isAtOrBelow(entry.target, entries[parent].target);
    }
    for (std::size_t other = 0; arrives && other < entries.size(); ++other) {
        const bool between = isStrictParent(entries[other].target, entry.target)
            && (parent == noEntry || isStrictParent(entries[parent].target, entries[other].target));
        arrives = other == index || !between || !areSiblings(entries, other, index);
    }
    bool onTop = false;
    for (std::size_t other = 0; other < entries.size(); ++other) {
        if (other == index || entries[other].target != entry.target)
            continue;
        arrives = arrives && !(other > index && areSiblings(entries, other, index));
        onTop = onTop || parentOf(entries, other) == index;
    }
    if (!arrives)
        return Reach::Hidden;
    return onTop ? Reach::Covered : Reach::Reached;
}

bool isReachable(const std::vector<Entry>& entries, std::size_t index)
{
    return reachOf(entries, index) == Reach::Reached;
}

bool mayNotAnswer(const std::string& fsType)
{
    return isFuseFilesystem(fsType) || isNetworkFilesystem(fsType.c_str());
}

// The path to a reachable entry's mount point enters each of its parents,
// but those it sits on top of at the same point, and but one at "/".
bool crossesMountThatMayNotAnswer(const std::vector<Entry>& entries, std::size_t index)
{
    for (auto below = index, parent = parentOf(entries, index); parent != noEntry;
        below = parent, parent = parentOf(entries, parent)) {
        const auto& mount = entries[parent];
        if (mount.target != entries[below].target && mount.target != "/" && mayNotAnswer(mount.fsType))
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
    check(!volumes.empty() && volumes.size() <= 24 && volumes.front().letter == "C");
    const auto root = fixture().roots().root.string();
    std::set<dev_t> devices;
    for (std::size_t index = 0; index < volumes.size(); ++index) {
        const auto& volume = volumes[index];
        const bool isC = index == 0;
        check(volume.letter == std::string(1, static_cast<char>('C' + index)));
        check(isC == (volume.mountPoint == "/" || volume.mountPoint == root));
        check(volume.kind >= UnknownDrive && volume.kind <= RamDisk);
        check(devices.insert(volume.device).second);
        if (!isC) {
            check(!isSystemFilesystem(volume.fsType.c_str()) && !isBootMountPoint(volume.mountPoint));
            if (index > 1)
                check(rank(volumes[index - 1].kind) <= rank(volume.kind));
        }
        if (volume.mountPoint == root) {
            for (std::size_t at = 0; at < entries.size(); ++at)
                check(entries[at].target != "/" || !isReachable(entries, at));
            continue;
        }
        // The first entry of the volume that a walk to the mount point ends in
        // (where IDs repeat, which no kernel gives, there may be more).
        std::size_t at = 0;
        while (at < entries.size()
            && !(entries[at].target == volume.mountPoint && entries[at].fsType == volume.fsType
                && entries[at].source == volume.source
                && (entries[at].device == volume.device || namesItsDeviceAsSource(volume.fsType))
                && isReachable(entries, at)))
            ++at;
        check(at < entries.size());
        if (volume.blockDevice || (!isC && isBlockDeviceKind(volume.kind)))
            check(major(entries[at].device) != 0 || namesItsDeviceAsSource(volume.fsType));
        check(volume.mountPointBehindFuseOrNetwork == crossesMountThatMayNotAnswer(entries, at));
    }

    // Completeness, where no source joins anonymous mounts to a device.
    const std::size_t lettersUsed = volumes.size() - 1;
    std::set<dev_t> firstSeen;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const auto& entry = entries[index];
        const bool candidate = entry.target == "/" || !isSystemFilesystem(entry.fsType.c_str());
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
    } catch (const SystemFailure& error) {
        check(fixed("C") || fixed("D"));
        check(error.number() == EREMOTE || error.number() == ENODEV || error.number() == ENODATA);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& tree = fixture();
    tree.writeMountTableText(std::string(reinterpret_cast<const char*>(data), size));
    const auto mountinfo = tree.base() / "proc/self/mountinfo";

    const auto entries = parsedWhole(mountinfo);
    const MountTable table(mountinfo);
    std::vector<Entry> read;
    for (const auto& entry : table.entries())
        read.push_back({entry.id, entry.parentId, entry.device, std::string(entry.source), std::string(entry.target),
            std::string(entry.fsType)});
    check(read == entries);

    const LinuxVolumeTable volumes(tree.roots());
    checkLettering(entries, volumes.volumes());
    checkLookup(tree.roots(), volumes.volumes());
    return 0;
}
