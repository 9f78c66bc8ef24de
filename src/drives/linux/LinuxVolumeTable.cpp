#include "drives/linux/LinuxVolumeTable.h"

#include "drives/linux/DriveKindRules.h"
#include "drives/linux/MountTable.h"
#include "drives/linux/NameLists.h"
#include "drives/linux/ReachableMounts.h"
#include "drives/linux/RootFilesystem.h"
#include "drives/linux/TextArena.h"

#include <algorithm>
#include <array>
#include <deque>
#include <sys/sysmacros.h>
#include <unordered_map>
#include <utility>

namespace velquarin {
namespace {

constexpr std::string_view rootMountPoint = "/";
constexpr std::size_t lettersAfterC = 'Z' - 'D' + 1;

// One copy of each of the few texts that many entries share (types), named
// by a number, kept in an arena of the caller's.
class TextPool {
public:
    explicit TextPool(TextArena& copies)
        : copies_(copies)
    {
    }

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
    TextArena& copies_;
    std::vector<std::string_view> texts_;
    std::unordered_map<std::string_view, std::uint32_t> ids_;
};

// A mount that may give its volume a letter: not a pseudo filesystem, or at
// "/". Sixteen bytes, as a table may hold tens of thousands.
struct CandidateMount {
    dev_t device; // as the table gives it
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
    // Sources are copied as they come, one copy for a run of entries with
    // the same (the bind mounts of one volume): a pool would look each one
    // up, and most are used by no letter. Types are pooled.
    TextArena texts;
    std::vector<std::string_view> sources;
    TextPool types{texts};
    std::unordered_map<std::string_view, FilesystemTraits> filesystems;
    const FilesystemTraits* lastTraits = nullptr;
    // By type: whether a filesystem of the type that shows an anonymous
    // device number sits on a block device (btrfs subvolumes).
    std::vector<bool> namesItsDevice;
    // The device the sources of such filesystems name.
    std::unordered_map<std::uint32_t, std::optional<dev_t>> namedDevices;

    // The device of a candidate's volume: a btrfs subvolume's is the block
    // device its source names, so that it counts once with it.
    dev_t volumeDeviceOf(const CandidateMount& mount) const
    {
        if (major(mount.device) != 0 || !namesItsDevice[mount.fsType])
            return mount.device;
        const auto named = namedDevices.find(mount.source);
        return named == namedDevices.end() ? mount.device : named->second.value_or(mount.device);
    }

    const FilesystemTraits& traitsOf(std::string_view fsType)
    {
        // Neighbouring entries often share their type (a row of cgroups, the
        // bind mounts of one volume).
        if (lastTraits && types.text(lastTraits->id) == fsType)
            return *lastTraits;
        const auto known = filesystems.find(fsType);
        if (known != filesystems.end())
            return *(lastTraits = &known->second);
        const auto id = types.idOf(fsType);
        const auto name = types.text(id);
        const FilesystemTraits traits{id, isPseudoFilesystem(name.data()),
            isFuseFilesystem(name) || isNetworkFilesystem(name.data()), namesItsDeviceAsSource(name)};
        namesItsDevice.resize(std::size_t{id} + 1);
        namesItsDevice[id] = traits.namesItsDevice;
        return *(lastTraits = &filesystems.emplace(name, traits).first->second);
    }
};

// Keeps what lettering needs of each entry, and no entry longer than the
// parser's batch. Only the source of a filesystem that sits on a block device
// under an anonymous number (a btrfs subvolume) is taken to name a device; no
// other source is trusted.
void walkMountTable(const std::filesystem::path& mountinfo, SysfsBlockDevices& devices, MountWalk& walk)
{
    forEachMountEntry(mountinfo, [&](const MountEntry& entry) {
        const auto& traits = walk.traitsOf(entry.fsType);
        const bool candidate = !traits.pseudo || entry.target == rootMountPoint;
        walk.reach.add(entry.id, entry.parentId, entry.target, candidate, traits.mayNotAnswer);
        if (!candidate)
            return;
        if (walk.sources.empty() || walk.sources.back() != entry.source)
            walk.sources.push_back(walk.texts.copy(entry.source));
        const CandidateMount mount{entry.device, traits.id, static_cast<std::uint32_t>(walk.sources.size() - 1)};
        if (major(mount.device) == 0 && traits.namesItsDevice) {
            auto [named, added] = walk.namedDevices.try_emplace(mount.source);
            if (added)
                named->second = devices.deviceNamed(walk.sources.back());
        }
        walk.candidates.push_back(mount);
    });
}

// Spelt out only where it is short enough to be one.
bool isBootMountPoint(const ReachableMounts& reach, std::size_t mount)
{
    return reach.targetLength(mount) <= std::string_view("/boot/efi").size()
        && isOneOf(reach.target(mount), {"/boot", "/boot/efi", "/efi"});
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

VolumeKind kindAt(const MountWalk& walk, std::size_t mount, bool atRoot, SysfsBlockDevices& devices)
{
    const auto& candidate = walk.candidates[mount];
    return kindOf(typeForKind(walk.types.text(candidate.fsType), walk.sources[candidate.source]),
        walk.volumeDeviceOf(candidate), atRoot, devices);
}

LinuxVolume describe(MountWalk& walk, std::size_t mount, VolumeKind kind)
{
    const auto& candidate = walk.candidates[mount];
    LinuxVolume volume;
    volume.kind = kind.kind;
    volume.mountPoint = walk.reach.target(mount);
    volume.fsType = std::string(walk.types.text(candidate.fsType));
    volume.source = std::string(walk.sources[candidate.source]);
    volume.device = walk.volumeDeviceOf(candidate);
    volume.mount = {walk.reach.mountId(mount), candidate.device};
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

DistinctVolumes distinctVolumes(MountWalk& walk)
{
    DistinctVolumes found;
    std::unordered_map<dev_t, std::size_t> volumeOfDevice;
    for (std::size_t mount = 0; mount < walk.candidates.size(); ++mount) {
        if (!walk.reach.isReachable(mount))
            continue;
        const auto [known, added]
            = volumeOfDevice.try_emplace(walk.volumeDeviceOf(walk.candidates[mount]), found.firstMounts.size());
        if (added)
            found.firstMounts.push_back(mount);
        if (walk.reach.isAtRoot(mount)) {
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
LinuxVolume unlistedRoot(MountWalk& walk, DistinctVolumes& distinct, SysfsBlockDevices& devices,
    const std::filesystem::path& root, const std::filesystem::path& proc)
{
    const auto held = rootFilesystemAt(root);
    LinuxVolume volume;
    for (std::size_t index = 0; index < distinct.firstMounts.size(); ++index) {
        const auto mount = distinct.firstMounts[index];
        const auto& candidate = walk.candidates[mount];
        if (candidate.device == held.mount.device || walk.volumeDeviceOf(candidate) == held.mount.device) {
            volume = describe(walk, mount, kindAt(walk, mount, true, devices));
            distinct.root = index;
            break;
        }
    }
    if (!distinct.root) {
        if (auto seen = mountSeenFromOutside(proc, held.mount)) {
            volume.fsType = std::move(seen->fsType);
            volume.source = std::move(seen->source);
        } else {
            volume.fsType = held.fsType;
        }
        auto kind = kindOf(typeForKind(volume.fsType, volume.source), held.mount.device, true, devices);
        volume.kind = kind.kind;
        volume.device = held.mount.device;
        volume.blockDevice = std::move(kind.blockDevice);
    }
    volume.mountPoint = root.string();
    volume.mount = held.mount;
    volume.mountPointBehindFuseOrNetwork = false;
    return volume;
}

std::vector<LinuxVolume> letteredVolumes(MountWalk& walk, SysfsBlockDevices& devices, const LinuxSystemRoots& roots)
{
    auto distinct = distinctVolumes(walk);
    std::vector<LinuxVolume> lettered;
    if (distinct.root) {
        const auto mount = distinct.firstMounts[*distinct.root];
        lettered.push_back(describe(walk, mount, kindAt(walk, mount, true, devices)));
    } else {
        lettered.push_back(unlistedRoot(walk, distinct, devices, roots.root, roots.proc));
    }
    lettered.back().letter = std::string(1, 'C');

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
    MountWalk walk;
    walkMountTable(roots.proc / "self/mountinfo", devices, walk);
    volumes_ = letteredVolumes(walk, devices, roots);
}

const LinuxVolume* LinuxVolumeTable::volumeLettered(std::string_view letter) const
{
    const auto found = std::find_if(
        volumes_.begin(), volumes_.end(), [letter](const LinuxVolume& volume) { return volume.letter == letter; });
    return found == volumes_.end() ? nullptr : &*found;
}

} // namespace velquarin
