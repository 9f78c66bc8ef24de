#include "drives/linux/LinuxVolumeTable.h"

#include "drives/linux/DriveKindRules.h"
#include "drives/linux/IsOneOf.h"
#include "drives/linux/MountTable.h"
#include "drives/linux/ReachableMounts.h"
#include "drives/linux/RootFilesystem.h"

#include <algorithm>
#include <array>
#include <sys/sysmacros.h>
#include <unordered_map>
#include <utility>

namespace velquarin {
namespace {

constexpr std::size_t lettersAfterC = 'Z' - 'D' + 1;

// The mount table with what lettering asks of it: which mounts a path walk
// reaches, and the volume each mount belongs to.
struct Mounts {
    Mounts(const std::filesystem::path& mountinfo, SysfsBlockDevices& devices)
        : table(mountinfo)
        , reach(table.entries())
        , devices(devices)
    {
    }

    MountTable table;
    ReachableMounts reach;
    SysfsBlockDevices& devices;
    std::unordered_map<std::string_view, std::optional<dev_t>> namedDevices; // by source

    const MountEntry& operator[](std::size_t mount) const { return table.entries()[mount]; }

    // A mount that may give its volume a letter.
    bool isCandidate(std::size_t mount) const
    {
        return !isSystemFilesystem((*this)[mount].fsType) || (*this)[mount].target == "/";
    }

    // The device of a mount's volume: a btrfs subvolume's is the block device
    // its source names, so that it counts once with it. No other source is
    // trusted: it is whatever text the one who mounted chose.
    dev_t volumeDeviceOf(std::size_t mount)
    {
        const auto& entry = (*this)[mount];
        if (major(entry.device) != 0 || !namesItsDeviceAsSource(entry.fsType))
            return entry.device;
        auto [named, added] = namedDevices.try_emplace(entry.source);
        if (added)
            named->second = devices.deviceNamed(entry.source);
        return named->second.value_or(entry.device);
    }
};

bool isBootMountPoint(std::string_view mountPoint)
{
    return isOneOf(mountPoint, {"/boot", "/boot/efi", "/efi"});
}

std::size_t letterRank(DriveKind kind)
{
    static constexpr std::array<DriveKind, 6> order{
        FixedDrive, RemovableDrive, OpticalDrive, NetworkDrive, RamDisk, UnknownDrive};
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), kind) - order.begin());
}

// The kind of a volume, and its block device.
struct VolumeKind {
    DriveKind kind;
    std::optional<BlockDevice> blockDevice;
};

VolumeKind kindOf(const std::string& fsType, dev_t device, bool atRoot, SysfsBlockDevices& devices)
{
    VolumeKind found{UnknownDrive, std::nullopt};
    if (major(device) != 0 && !isNetworkFilesystem(fsType.c_str()))
        found.blockDevice = devices.find(device);
    found.kind = driveKindOf(fsType, atRoot, found.blockDevice);
    return found;
}

VolumeKind kindAt(Mounts& mounts, std::size_t mount, bool atRoot)
{
    return kindOf(
        typeForKind(mounts[mount].fsType, mounts[mount].source), mounts.volumeDeviceOf(mount), atRoot, mounts.devices);
}

LinuxVolume describe(Mounts& mounts, std::size_t mount, VolumeKind kind)
{
    const auto& entry = mounts[mount];
    LinuxVolume volume;
    volume.kind = kind.kind;
    volume.mountPoint = std::string(entry.target);
    volume.fsType = std::string(entry.fsType);
    volume.source = std::string(entry.source);
    volume.device = mounts.volumeDeviceOf(mount);
    volume.mount = {entry.id, entry.device};
    volume.blockDevice = std::move(kind.blockDevice);
    volume.mountPointBehindFuseOrNetwork = mounts.reach.crossesMountThatMayNotAnswer(mount);
    return volume;
}

// Each distinct volume at its first reachable mount, in table order; the
// volume that is reached at "/" is the root, whatever its first mount.
struct DistinctVolumes {
    std::vector<std::size_t> firstMounts;
    std::optional<std::size_t> root;
};

DistinctVolumes distinctVolumes(Mounts& mounts)
{
    DistinctVolumes found;
    std::unordered_map<dev_t, std::size_t> volumeOfDevice;
    for (std::size_t mount = 0; mount < mounts.table.entries().size(); ++mount) {
        if (!mounts.isCandidate(mount) || !mounts.reach.isReachable(mount))
            continue;
        const auto [known, added] = volumeOfDevice.try_emplace(mounts.volumeDeviceOf(mount), found.firstMounts.size());
        if (added)
            found.firstMounts.push_back(mount);
        if (mounts[mount].target == "/") {
            found.firstMounts[known->second] = mount;
            found.root = known->second;
        }
    }
    return found;
}

// C where the table lists no mount at "/": the filesystem that holds the root
// directory, with the type and source of a mount of the same volume where
// the table has one, else of the mount that holds the root as a process
// outside the chroot sees it, and its kind as the volume at "/".
LinuxVolume unlistedRoot(
    Mounts& mounts, DistinctVolumes& distinct, const std::filesystem::path& root, const std::filesystem::path& proc)
{
    const auto held = rootFilesystemAt(root);
    const auto& firstMounts = distinct.firstMounts;
    const auto sameVolume = std::find_if(firstMounts.begin(), firstMounts.end(), [&](std::size_t mount) {
        return mounts[mount].device == held.mount.device || mounts.volumeDeviceOf(mount) == held.mount.device;
    });
    LinuxVolume volume;
    if (sameVolume != firstMounts.end()) {
        volume = describe(mounts, *sameVolume, kindAt(mounts, *sameVolume, true));
        distinct.root = static_cast<std::size_t>(sameVolume - firstMounts.begin());
    } else {
        if (auto seen = mountSeenFromOutside(proc, held.mount)) {
            volume.fsType = std::move(seen->fsType);
            volume.source = std::move(seen->source);
        } else {
            volume.fsType = held.fsType;
        }
        auto kind = kindOf(typeForKind(volume.fsType, volume.source), held.mount.device, true, mounts.devices);
        volume.kind = kind.kind;
        volume.device = held.mount.device;
        volume.blockDevice = std::move(kind.blockDevice);
    }
    volume.mountPoint = root.string();
    volume.mount = held.mount;
    volume.mountPointBehindFuseOrNetwork = false;
    return volume;
}

std::vector<LinuxVolume> letteredVolumes(Mounts& mounts, const LinuxSystemRoots& roots)
{
    auto distinct = distinctVolumes(mounts);
    std::vector<LinuxVolume> lettered;
    if (distinct.root) {
        const auto mount = distinct.firstMounts[*distinct.root];
        lettered.push_back(describe(mounts, mount, kindAt(mounts, mount, true)));
    } else {
        lettered.push_back(unlistedRoot(mounts, distinct, roots.root, roots.proc));
    }
    // Not = "C": GCC 12 at -O3 warns of that assignment falsely (-Wrestrict).
    lettered.back().letter = std::string(1, 'C');

    // The first volumes of each kind, as many as letters are left after C;
    // once that many fixed volumes are found, no later volume can get one.
    std::array<std::vector<LinuxVolume>, 6> byRank;
    for (std::size_t index = 0; index < distinct.firstMounts.size(); ++index) {
        const auto mount = distinct.firstMounts[index];
        if (index == distinct.root || isBootMountPoint(mounts[mount].target))
            continue;
        if (byRank[letterRank(FixedDrive)].size() == lettersAfterC)
            break;
        auto kind = kindAt(mounts, mount, false);
        auto& sameKind = byRank[letterRank(kind.kind)];
        if (sameKind.size() < lettersAfterC)
            sameKind.push_back(describe(mounts, mount, std::move(kind)));
    }

    char letter = 'D';
    for (auto& sameKind : byRank) {
        for (auto& volume : sameKind) {
            if (letter > 'Z')
                return lettered;
            volume.letter = std::string(1, letter++);
            lettered.push_back(std::move(volume));
        }
    }
    return lettered;
}

} // namespace

LinuxVolumeTable::LinuxVolumeTable(const LinuxSystemRoots& roots)
{
    SysfsBlockDevices devices(roots.sys);
    Mounts mounts(roots.proc / "self/mountinfo", devices);
    volumes_ = letteredVolumes(mounts, roots);
}

const LinuxVolume* LinuxVolumeTable::volumeLettered(std::string_view letter) const
{
    const auto found = std::find_if(
        volumes_.begin(), volumes_.end(), [letter](const LinuxVolume& volume) { return volume.letter == letter; });
    return found == volumes_.end() ? nullptr : &*found;
}

} // namespace velquarin
