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

std::optional<std::uint32_t> serialFromSuperblock(const std::filesystem::path& dev, const LinuxVolume& volume)
{
    if (!volume.blockDevice)
        return std::nullopt;
    const auto node = deviceNodeOf(*volume.blockDevice);
    if (node.empty())
        return std::nullopt;
    const auto found = probeFilesystem(dev / node);
    return found ? serialIn(*found, volume) : std::nullopt;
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
    // A device only root may read still leaves the filesystem id; where that
    // gives no number either, the device's failure is the volume's.
    std::optional<SystemFailure> unreadable;
    try {
        if (const auto serial = serialFromSuperblock(dev_, volume))
            return {*serial, "superblock"};
    } catch (const SystemFailure& failure) {
        unreadable = failure;
    }
    const auto noNumber = [&] { return unreadable.value_or(systemError(ENODATA, volume.mountPoint)); };
    // Every FUSE filesystem's id is 0, and asking for it would ask a process
    // that may never answer.
    if (isFuseFilesystem(volume.fsType))
        throw noNumber();
    // statfs walks the mount point's path, which a FUSE or network mount on
    // the way could hold for ever.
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
