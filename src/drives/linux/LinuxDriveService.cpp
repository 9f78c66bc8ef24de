#include "drives/linux/LinuxDriveService.h"

#include "drives/DriveLetter.h"
#include "drives/linux/LinuxVolumeTable.h"
#include "drives/linux/VolumeSerialReader.h"
#include "platform/linux/SystemError.h"

#include <cerrno>
#include <unordered_map>
#include <utility>

namespace velquarin {

// One reading of the mount table, which the service and every drive object
// from it share, with the reader of its volumes' serial numbers and, for
// factsOf, where the number last read of each volume came from.
struct MountTableReading {
    explicit MountTableReading(const LinuxSystemRoots& roots)
        : table(roots)
        , serials(roots.dev, roots.udev)
    {
    }

    LinuxVolumeTable table;
    VolumeSerialReader serials;
    std::unordered_map<const LinuxVolume*, SerialSource> lastSources;
};

namespace {

class LinuxDrive final : public Drive {
public:
    LinuxDrive(std::shared_ptr<MountTableReading> reading, const LinuxVolume& volume)
        : reading_(std::move(reading))
        , volume_(volume)
    {
    }

    std::int32_t DriveType() override { return volume_.kind; }
    std::string DriveLetter() override { return volume_.letter; }

    // As Windows reports it: two's complement, negative at 2^31 and above.
    std::int32_t SerialNumber() override
    {
        const auto serial = reading_->serials.serialOf(volume_);
        reading_->lastSources[&volume_] = serial.source;
        return static_cast<std::int32_t>(serial.number);
    }

private:
    std::shared_ptr<MountTableReading> reading_;
    const LinuxVolume& volume_;
};

class LinuxDriveCollection final : public DriveCollection {
public:
    explicit LinuxDriveCollection(std::shared_ptr<MountTableReading> reading)
        : reading_(std::move(reading))
    {
    }

    std::unique_ptr<Drive> next() override
    {
        const auto& volumes = reading_->table.volumes();
        if (next_ >= volumes.size())
            return nullptr;
        return std::make_unique<LinuxDrive>(reading_, volumes[next_++]);
    }

private:
    std::shared_ptr<MountTableReading> reading_;
    std::size_t next_ = 0;
};

} // namespace

LinuxDriveService::LinuxDriveService(LinuxSystemRoots roots)
    : roots_(std::move(roots))
{
}

LinuxDriveService::~LinuxDriveService() = default;

const std::shared_ptr<MountTableReading>& LinuxDriveService::reading()
{
    if (!reading_)
        reading_ = std::make_shared<MountTableReading>(roots_);
    return reading_;
}

std::unique_ptr<DriveCollection> LinuxDriveService::Drives()
{
    return std::make_unique<LinuxDriveCollection>(reading());
}

std::unique_ptr<Drive> LinuxDriveService::GetDrive(const std::string& letter)
{
    const auto& read = reading();
    const auto name = driveLetterOf(letter);
    const LinuxVolume* volume = name ? read->table.volumeLettered(*name) : nullptr;
    if (!volume)
        throw systemError(ENODEV);
    return std::make_unique<LinuxDrive>(read, *volume);
}

std::optional<LinuxDriveFacts> LinuxDriveService::factsOf(const std::string& letter)
{
    const auto& read = reading();
    const LinuxVolume* volume = read->table.volumeLettered(letter);
    if (!volume)
        return std::nullopt;
    std::optional<SerialSource> serialSource;
    if (const auto last = read->lastSources.find(volume); last != read->lastSources.end())
        serialSource = last->second;
    return LinuxDriveFacts{volume->mountPoint, volume->fsType, volume->source, serialSource};
}

DriveInfoServiceFactory linuxDriveServiceFactory(LinuxSystemRoots roots)
{
    return [roots = std::move(roots)]() -> std::unique_ptr<DriveInfoService> {
        return std::make_unique<LinuxDriveService>(roots);
    };
}

} // namespace velquarin
