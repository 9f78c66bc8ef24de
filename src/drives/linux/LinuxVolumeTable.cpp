#include "drives/linux/LinuxVolumeTable.h"

#include "drives/linux/DriveKindRules.h"
#include "drives/linux/FilesystemId.h"
#include "drives/linux/FilesystemProbe.h"
#include "drives/linux/MountTable.h"
#include "drives/linux/ReachableMounts.h"
#include "drives/linux/SystemError.h"
#include "drives/linux/TextArena.h"
#include "drives/linux/VolumeIdentifier.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <sys/sysmacros.h>
#include <unordered_map>
#include <utility>

namespace velquarin {
namespace {

constexpr std::string_view rootMountPoint = "/";
constexpr std::size_t lettersAfterC = 'Z' - 'D' + 1;

// One copy of each of the few texts that many entries share (types, sources),
// named by a number.
class TextPool {
public:
    std::uint32_t idOf(std::string_view text)
    {
        if (const auto known = ids_.find(text); known != ids_.end())
            return known->second;
        const auto copied = copies_.copy(text);
        const auto id = static_cast<std::uint32_t>(texts_.size());
        texts_.push_back(copied);
        ids_.emplace(copied, id);
        return id;
    }

    // NUL-terminated.
    std::string_view text(std::uint32_t id) const { return texts_[id]; }

private:
    TextArena copies_;
    std::vector<std::string_view> texts_;
    std::unordered_map<std::string_view, std::uint32_t> ids_;
};

// A mount that may give its volume a letter: not a pseudo filesystem, or at
// "/". Sixteen bytes, as a table may hold tens of thousands.
struct CandidateMount {
    dev_t device;
    std::uint32_t fsType;
    std::uint32_t source;
};

// What the walk needs to know of a filesystem type, found once per type.
struct FilesystemTraits {
    std::uint32_t id;
    bool pseudo;
    bool mayNotAnswer;
    bool namesItsDevice;
};

struct MountWalk {
    ReachableMounts reach;
    std::deque<CandidateMount> candidates; // grows without copying
    TextPool texts;
    std::unordered_map<std::string_view, FilesystemTraits> filesystems;

    const FilesystemTraits& traitsOf(std::string_view fsType)
    {
        const auto known = filesystems.find(fsType);
        if (known != filesystems.end())
            return known->second;
        const auto id = texts.idOf(fsType);
        const auto name = texts.text(id);
        const FilesystemTraits traits{id, isPseudoFilesystem(name.data()),
            isFuseFilesystem(name) || isNetworkFilesystem(name.data()), namesItsDeviceAsSource(name)};
        return filesystems.emplace(name, traits).first->second;
    }
};

// Keeps what lettering needs of each entry, and no entry longer than the
// parser's batch. Filesystems that show an anonymous device number but sit
// on a block device (a btrfs subvolume) are keyed by the block device their
// source names, so that they count once with it; no other source is trusted.
void walkMountTable(const std::filesystem::path& mountinfo, SysfsBlockDevices& devices, MountWalk& walk)
{
    std::unordered_map<std::uint32_t, std::optional<dev_t>> namedDevices;
    forEachMountEntry(mountinfo, [&](const MountEntry& entry) {
        const auto& traits = walk.traitsOf(entry.fsType);
        const bool candidate = !traits.pseudo || entry.target == rootMountPoint;
        walk.reach.add(entry.target, candidate, traits.mayNotAnswer);
        if (!candidate)
            return;
        CandidateMount mount{entry.device, traits.id, walk.texts.idOf(entry.source)};
        if (major(mount.device) == 0 && traits.namesItsDevice) {
            auto [named, added] = namedDevices.try_emplace(mount.source);
            if (added)
                named->second = devices.deviceNamed(walk.texts.text(mount.source));
            mount.device = named->second.value_or(mount.device);
        }
        walk.candidates.push_back(mount);
    });
}

bool isBootMountPoint(std::string_view target)
{
    return target == "/boot" || target == "/boot/efi" || target == "/efi";
}

// Spelt out only where it is short enough to be one.
bool isBootMountPoint(const ReachableMounts& reach, std::size_t mount)
{
    return reach.targetLength(mount) <= std::string_view("/boot/efi").size() && isBootMountPoint(reach.target(mount));
}

std::size_t letterRank(DriveKind kind)
{
    static constexpr std::array<DriveKind, 6> order{
        FixedDrive, RemovableDrive, OpticalDrive, NetworkDrive, RamDisk, UnknownDrive};
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), kind) - order.begin());
}

// The kind of the volume at a candidate mount, and its block device.
struct VolumeKind {
    DriveKind kind;
    std::optional<BlockDevice> blockDevice;
};

VolumeKind kindAt(const MountWalk& walk, std::size_t mount, bool atRoot, SysfsBlockDevices& devices)
{
    const auto& candidate = walk.candidates[mount];
    const std::string fsType(walk.texts.text(candidate.fsType));
    VolumeKind found{UnknownDrive, std::nullopt};
    if (major(candidate.device) != 0 && !isNetworkFilesystem(fsType.c_str()))
        found.blockDevice = devices.find(candidate.device);
    found.kind = driveKindOf(fsType, atRoot, found.blockDevice);
    return found;
}

LinuxVolume describe(const MountWalk& walk, std::size_t mount, VolumeKind kind)
{
    const auto& candidate = walk.candidates[mount];
    LinuxVolume volume;
    volume.kind = kind.kind;
    volume.mountPoint = walk.reach.target(mount);
    volume.fsType = std::string(walk.texts.text(candidate.fsType));
    volume.source = std::string(walk.texts.text(candidate.source));
    volume.device = candidate.device;
    volume.blockDevice = std::move(kind.blockDevice);
    volume.mountPointBehindFuseOrNetwork = walk.reach.crossesMountThatMayNotAnswer(mount);
    return volume;
}

// Each distinct volume at its first reachable mount, in table order; the
// volume that is reached at "/" is the root, whatever its first mount.
struct DistinctVolumes {
    std::vector<std::size_t> firstMounts;
    std::optional<std::size_t> root;
};

DistinctVolumes distinctVolumes(const MountWalk& walk)
{
    DistinctVolumes found;
    std::unordered_map<dev_t, std::size_t> volumeOfDevice;
    for (std::size_t mount = 0; mount < walk.candidates.size(); ++mount) {
        if (!walk.reach.isReachable(mount))
            continue;
        const auto [known, added] = volumeOfDevice.try_emplace(walk.candidates[mount].device, found.firstMounts.size());
        if (added)
            found.firstMounts.push_back(mount);
        if (walk.reach.isAtRoot(mount)) {
            found.firstMounts[known->second] = mount;
            found.root = known->second;
        }
    }
    return found;
}

std::vector<LinuxVolume> letteredVolumes(const MountWalk& walk, SysfsBlockDevices& devices)
{
    const auto distinct = distinctVolumes(walk);
    // The first volumes of each kind, as many as letters are left after C;
    // once that many fixed volumes are found, no later volume can get one.
    std::array<std::vector<LinuxVolume>, 6> byRank;
    for (std::size_t index = 0; index < distinct.firstMounts.size(); ++index) {
        const auto mount = distinct.firstMounts[index];
        if (index == distinct.root || isBootMountPoint(walk.reach, mount))
            continue;
        if (byRank[letterRank(FixedDrive)].size() == lettersAfterC)
            break;
        auto kind = kindAt(walk, mount, false, devices);
        auto& sameKind = byRank[letterRank(kind.kind)];
        if (sameKind.size() < lettersAfterC)
            sameKind.push_back(describe(walk, mount, std::move(kind)));
    }

    std::vector<LinuxVolume> lettered;
    if (distinct.root) {
        const auto mount = distinct.firstMounts[*distinct.root];
        lettered.push_back(describe(walk, mount, kindAt(walk, mount, true, devices)));
        lettered.back().letter = std::string(1, 'C');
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

LinuxVolumeTable::LinuxVolumeTable(LinuxSystemRoots roots)
    : roots_(std::move(roots))
{
    SysfsBlockDevices devices(roots_.sys);
    MountWalk walk;
    walkMountTable(roots_.proc / "self/mountinfo", devices, walk);
    volumes_ = letteredVolumes(walk, devices);
    serialSources_.resize(volumes_.size());
}

const LinuxVolume* LinuxVolumeTable::volumeLettered(std::string_view letter) const
{
    const auto found = std::find_if(
        volumes_.begin(), volumes_.end(), [letter](const LinuxVolume& volume) { return volume.letter == letter; });
    return found == volumes_.end() ? nullptr : &*found;
}

VolumeSerial LinuxVolumeTable::serialOf(const LinuxVolume& volume)
{
    if (const auto serial = serialFromUdev(volume))
        return {*serial, SerialSource::Udev};
    if (const auto serial = serialFromSuperblock(volume))
        return {*serial, SerialSource::Superblock};
    // statfs walks the mount point's path; a FUSE or network filesystem on it
    // could keep it waiting for ever.
    if (volume.mountPointBehindFuseOrNetwork)
        throw systemError(EREMOTE);
    return {filesystemIdAt(volume.mountPoint), SerialSource::FilesystemId};
}

std::int32_t LinuxVolumeTable::serialNumberOf(const LinuxVolume& volume)
{
    const auto serial = serialOf(volume);
    serialSources_[indexOf(volume)] = serial.source;
    return static_cast<std::int32_t>(serial.number);
}

std::optional<SerialSource> LinuxVolumeTable::lastSerialSource(const LinuxVolume& volume) const
{
    return serialSources_[indexOf(volume)];
}

std::size_t LinuxVolumeTable::indexOf(const LinuxVolume& volume) const
{
    // Every volume handed out is one of this reading's.
    return static_cast<std::size_t>(&volume - volumes_.data());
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
    if (!volume.blockDevice)
        return std::nullopt;
    const auto node = deviceNodeOf(*volume.blockDevice);
    if (node.empty())
        return std::nullopt;
    const auto probed = probeFilesystem(roots_.dev / node);
    if (!probed)
        return std::nullopt;
    return serialFromIdentifier(probed->type.empty() ? volume.fsType : probed->type, probed->uuid);
}

UdevDatabase& LinuxVolumeTable::udev()
{
    if (!udev_)
        udev_ = udevDatabaseAt(roots_.udev);
    return *udev_;
}

} // namespace velquarin
