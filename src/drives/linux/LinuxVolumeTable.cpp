#include "drives/linux/LinuxVolumeTable.h"

#include "drives/linux/DriveKindRules.h"
#include "drives/linux/FilesystemId.h"
#include "drives/linux/FilesystemProbe.h"
#include "drives/linux/MountTable.h"
#include "drives/linux/VolumeIdentifier.h"

#include <algorithm>
#include <array>
#include <sys/sysmacros.h>
#include <unordered_map>
#include <utility>

namespace velquarin {
namespace {

constexpr std::string_view rootMountPoint = "/";

// A distinct filesystem of the mount table, as first mounted.
struct MountedVolume {
    dev_t device;
    std::string target;
    std::string fsType;
    // A volume first seen at "/" but covered by a later "/" mount is reachable
    // only where else it is mounted.
    std::string laterTarget;
};

struct MountWalk {
    std::vector<MountedVolume> volumes;
    std::optional<std::size_t> root;
};

// Pseudo filesystems are skipped, except at "/"; every other entry is keyed by
// its device, so bind mounts and repeated mounts of one filesystem count once.
// Filesystems with an anonymous device number (a btrfs subvolume) are keyed by
// the block device their source names, where sysfs knows it.
MountWalk walkMountTable(const MountTable& table, SysfsBlockDevices& devices)
{
    MountWalk walk;
    std::unordered_map<dev_t, std::size_t> volumeOfDevice;
    std::unordered_map<std::string_view, std::optional<dev_t>> namedDevices;
    table.forEach([&](const MountEntry& entry) {
        const bool atRoot = entry.target == rootMountPoint;
        if (!atRoot && isPseudoFilesystem(entry.fsType.data()))
            return;
        dev_t device = entry.device;
        if (major(device) == 0 && entry.source.starts_with("/dev/")) {
            auto [named, added] = namedDevices.try_emplace(entry.source);
            if (added)
                named->second = devices.deviceNamed(entry.source);
            device = named->second.value_or(device);
        }
        const auto [known, added] = volumeOfDevice.try_emplace(device, walk.volumes.size());
        if (added)
            walk.volumes.push_back({device, std::string(entry.target), std::string(entry.fsType), {}});
        auto& volume = walk.volumes[known->second];
        if (atRoot) {
            volume.target = std::string(rootMountPoint);
            volume.fsType = std::string(entry.fsType);
            walk.root = known->second;
        } else if (!added && volume.target == rootMountPoint && volume.laterTarget.empty()) {
            volume.laterTarget = std::string(entry.target);
        }
    });
    return walk;
}

bool isBootMountPoint(std::string_view target)
{
    return target == "/boot" || target == "/boot/efi" || target == "/efi";
}

int letterRank(DriveKind kind)
{
    static constexpr std::array<DriveKind, 6> order{
        FixedDrive, RemovableDrive, OpticalDrive, NetworkDrive, RamDisk, UnknownDrive};
    return static_cast<int>(std::find(order.begin(), order.end(), kind) - order.begin());
}

LinuxVolume describe(MountedVolume mounted, bool atRoot, const SysfsBlockDevices& devices)
{
    LinuxVolume volume;
    volume.mountPoint = std::move(mounted.target);
    volume.fsType = std::move(mounted.fsType);
    volume.device = mounted.device;
    if (major(volume.device) != 0 && !isNetworkFilesystem(volume.fsType.c_str()))
        volume.blockDevice = devices.find(volume.device);
    volume.kind = driveKindOf(volume.fsType, atRoot, volume.blockDevice);
    return volume;
}

std::vector<LinuxVolume> letteredVolumes(MountWalk walk, const SysfsBlockDevices& devices)
{
    std::vector<LinuxVolume> others;
    std::optional<LinuxVolume> root;
    for (std::size_t index = 0; index < walk.volumes.size(); ++index) {
        auto& mounted = walk.volumes[index];
        if (index == walk.root) {
            root = describe(std::move(mounted), true, devices);
            continue;
        }
        if (mounted.target == rootMountPoint) {
            if (mounted.laterTarget.empty())
                continue;
            mounted.target = std::move(mounted.laterTarget);
        }
        if (!isBootMountPoint(mounted.target))
            others.push_back(describe(std::move(mounted), false, devices));
    }
    std::stable_sort(others.begin(), others.end(),
        [](const LinuxVolume& a, const LinuxVolume& b) { return letterRank(a.kind) < letterRank(b.kind); });

    std::vector<LinuxVolume> lettered;
    if (root) {
        root->letter = std::string(1, 'C');
        lettered.push_back(std::move(*root));
    }
    char letter = 'D';
    for (auto& volume : others) {
        if (letter > 'Z')
            break;
        volume.letter = std::string(1, letter++);
        lettered.push_back(std::move(volume));
    }
    return lettered;
}

} // namespace

LinuxVolumeTable::LinuxVolumeTable(LinuxSystemRoots roots)
    : roots_(std::move(roots))
{
    const MountTable table(roots_.proc / "self/mountinfo");
    SysfsBlockDevices devices(roots_.sys);
    volumes_ = letteredVolumes(walkMountTable(table, devices), devices);
}

const LinuxVolume* LinuxVolumeTable::volumeLettered(std::string_view letter) const
{
    const auto found = std::find_if(
        volumes_.begin(), volumes_.end(), [letter](const LinuxVolume& volume) { return volume.letter == letter; });
    return found == volumes_.end() ? nullptr : &*found;
}

std::int32_t LinuxVolumeTable::serialNumberOf(const LinuxVolume& volume)
{
    auto serial = serialFromUdev(volume);
    if (!serial)
        serial = serialFromSuperblock(volume);
    if (!serial)
        serial = filesystemIdAt(volume.mountPoint);
    // Stored as Windows reports it: two's complement, negative at 2^31 and above.
    return static_cast<std::int32_t>(*serial);
}

std::optional<std::uint32_t> LinuxVolumeTable::serialFromUdev(const LinuxVolume& volume)
{
    if (!volume.blockDevice)
        return std::nullopt;
    const auto recorded = udev().filesystemOf(volume.device);
    if (!recorded)
        return std::nullopt;
    return serialFromIdentifier(recorded->type.empty() ? volume.fsType : recorded->type, recorded->uuid);
}

std::optional<std::uint32_t> LinuxVolumeTable::serialFromSuperblock(const LinuxVolume& volume) const
{
    if (!volume.blockDevice || volume.blockDevice->deviceName.empty())
        return std::nullopt;
    const auto probed = probeFilesystem(roots_.dev / volume.blockDevice->deviceName);
    if (!probed)
        return std::nullopt;
    return serialFromIdentifier(probed->type.empty() ? volume.fsType : probed->type, probed->uuid);
}

UdevDatabase& LinuxVolumeTable::udev()
{
    if (!udev_)
        udev_ = roots_.udev == LinuxSystemRoots{}.udev ? systemUdevDatabase() : udevDatabaseAt(roots_.udev);
    return *udev_;
}

} // namespace velquarin
