#include "drives/linux/LinuxDriveService.h"

#include "drives/DriveLetter.h"
#include "drives/linux/LinuxVolumeTable.h"
#include "drives/linux/VolumeSerialReader.h"
#include "platform/linux/SystemError.h"

#include <cerrno>
#include <utility>

namespace velquarin {

// One reading of the mount table, which the service and every drive object
// from it share, with the reader of its volumes' serial numbers.
struct MountTableReading {
    explicit MountTableReading(const LinuxSystemRoots& roots)
        : table(roots)
        , serials(roots.dev, roots.udev)
    {
    }

    LinuxVolumeTable table;
    VolumeSerialReader serials;
};

namespace {

// As Windows reports it: two's complement, negative at 2^31 and above.
std::int32_t windowsSerial(const VolumeSerial& serial)
{
    return static_cast<std::int32_t>(serial.number);
}

class LinuxDrive final : public Drive {
public:
    LinuxDrive(std::shared_ptr<MountTableReading> reading, const LinuxVolume& volume)
        : reading_(std::move(reading))
        , volume_(volume)
    {
    }

    std::int32_t DriveType() override { return volume_.kind; }
    std::string DriveLetter() override { return volume_.letter; }
    std::int32_t SerialNumber() override { return windowsSerial(reading_->serials.serialOf(volume_)); }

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
    // Each collection has its own position, so every Drives() call starts again at the first
    // volume.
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
    // When building the reading throws, reading_ stays null and the next call tries again.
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

DriveInfoServiceFactory linuxDriveServiceFactory(LinuxSystemRoots roots)
{
    // The lambda keeps its own copy of the roots and copies it again into each service, so every
    // service makes a fresh reading of the mount table.
    return [roots = std::move(roots)]() -> std::unique_ptr<DriveInfoService> {
        return std::make_unique<LinuxDriveService>(roots);
    };
}

std::vector<DriveRecord> readVolumes(const LinuxSystemRoots& roots, const DriveRequest& request)
{
    MountTableReading reading(roots);
    std::vector<DriveRecord> records;
    for (const auto& volume : reading.table.volumes()) {
        if (!request.covers(volume.letter))
            continue;
        DriveRecord record{volume.letter, volume.kind, std::nullopt, std::nullopt,
            MountedVolume{std::nullopt, volume.fsType, volume.source, volume.mountPoint}};
        if (request.asksSerialOf(volume.kind)) {
            try {
                const auto serial = reading.serials.serialOf(volume);
                record.serial = windowsSerial(serial);
                record.mounted->serialFrom = std::string(serial.source);
            } catch (const SystemFailure& error) {
                record.serialError = error;
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace velquarin
