#include "drives/linux/VolumeSerialReader.h"

#include "drives/linux/DriveKindRules.h"
#include "drives/linux/FilesystemId.h"
#include "drives/linux/FilesystemProbe.h"
#include "drives/linux/VolumeIdentifier.h"
#include "platform/linux/SystemError.h"

#include <cerrno>
#include <utility>

namespace velquarin {
namespace {

// An identifier is judged by the type that came with it, else by the mount
// table's.
std::optional<std::uint32_t> serialIn(const FilesystemIdentifier& found, const LinuxVolume& volume)
{
    return serialFromIdentifier(found.type.empty() ? volume.fsType : found.type, found.uuid);
}

struct SuperblockSerial {
    std::optional<std::uint32_t> serial;
    std::optional<SystemFailure> readFailure;
};

SuperblockSerial serialFromSuperblock(const std::filesystem::path& dev, const LinuxVolume& volume)
{
    if (!volume.blockDevice)
        return {};
    const auto node = deviceNodeOf(*volume.blockDevice);
    if (node.empty())
        return {};
    const auto device = dev / node;
    const auto probed = probeFilesystem(device);
    if (probed.openError != 0)
        return {std::nullopt, systemError(probed.openError, device)};
    if (!probed.filesystem)
        return {};
    return {serialIn(*probed.filesystem, volume), std::nullopt};
}

} // namespace

VolumeSerialReader::VolumeSerialReader(std::filesystem::path dev, std::filesystem::path udev)
    : dev_(std::move(dev))
    , udevRoot_(std::move(udev))
{
}

VolumeSerial VolumeSerialReader::serialOf(const LinuxVolume& volume)
{
    if (const auto serial = serialFromUdev(volume))
        return {*serial, "udev"};
    const auto superblock = serialFromSuperblock(dev_, volume);
    if (superblock.serial)
        return {*superblock.serial, "superblock"};
    const auto noNumber = [&] { return superblock.readFailure.value_or(systemError(ENODATA, volume.mountPoint)); };
    // Every FUSE filesystem's id is 0, and asking for it would ask a process
    // that may never answer.
    if (isFuseFilesystem(volume.fsType))
        throw noNumber();
    // statfs walks the mount point's path; a FUSE or network filesystem on it
    // could keep it waiting for ever.
    if (volume.mountPointBehindFuseOrNetwork)
        throw systemError(EREMOTE, volume.mountPoint);
    const auto id = filesystemIdOf(volume.mountPoint, volume.mount);
    if (!id)
        throw noNumber();
    return {*id, "filesystem id"};
}

std::optional<std::uint32_t> VolumeSerialReader::serialFromUdev(const LinuxVolume& volume)
{
    if (!volume.blockDevice)
        return std::nullopt;
    if (!udev_)
        udev_ = udevDatabaseAt(udevRoot_);
    const auto recorded = udev_->filesystemOf(volume.device);
    if (!recorded)
        return std::nullopt;
    return serialIn(*recorded, volume);
}

} // namespace velquarin
