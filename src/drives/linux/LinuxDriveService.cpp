#include "drives/linux/LinuxDriveService.h"

#include "drives/linux/LinuxVolumeTable.h"
#include "drives/linux/SystemError.h"

#include <cctype>
#include <cerrno>
#include <utility>

namespace velquarin {
namespace {

// A drive object shares the reading of the mount table it came from.
class LinuxDrive final : public Drive {
public:
    LinuxDrive(std::shared_ptr<LinuxVolumeTable> table, const LinuxVolume& volume)
        : table_(std::move(table))
        , volume_(volume)
    {
    }

    std::int32_t DriveType() override { return volume_.kind; }
    std::string DriveLetter() override { return volume_.letter; }
    std::int32_t SerialNumber() override { return table_->serialNumberOf(volume_); }

private:
    std::shared_ptr<LinuxVolumeTable> table_;
    const LinuxVolume& volume_;
};

class LinuxDriveCollection final : public DriveCollection {
public:
    explicit LinuxDriveCollection(std::shared_ptr<LinuxVolumeTable> table)
        : table_(std::move(table))
    {
    }

    std::unique_ptr<Drive> next() override
    {
        const auto& volumes = table_->volumes();
        if (next_ >= volumes.size())
            return nullptr;
        return std::make_unique<LinuxDrive>(table_, volumes[next_++]);
    }

private:
    std::shared_ptr<LinuxVolumeTable> table_;
    std::size_t next_ = 0;
};

// The letter of a drive specification as Windows accepts it: "c", "C", "C:" or
// "C:\"; anything else names no drive.
std::string letterOf(const std::string& specification)
{
    const bool wellFormed = (specification.size() == 1) || (specification.size() == 2 && specification[1] == ':')
        || (specification.size() == 3 && specification[1] == ':'
            && (specification[2] == '\\' || specification[2] == '/'));
    const auto first = static_cast<unsigned char>(specification.empty() ? '\0' : specification[0]);
    if (!wellFormed || !std::isalpha(first))
        return {};
    return std::string(1, static_cast<char>(std::toupper(first)));
}

} // namespace

LinuxDriveService::LinuxDriveService(LinuxSystemRoots roots)
    : roots_(std::move(roots))
{
}

LinuxDriveService::~LinuxDriveService() = default;

const std::shared_ptr<LinuxVolumeTable>& LinuxDriveService::volumes()
{
    if (!volumes_)
        volumes_ = std::make_shared<LinuxVolumeTable>(roots_);
    return volumes_;
}

std::unique_ptr<DriveCollection> LinuxDriveService::Drives()
{
    return std::make_unique<LinuxDriveCollection>(volumes());
}

std::unique_ptr<Drive> LinuxDriveService::GetDrive(const std::string& letter)
{
    const auto& table = volumes();
    const auto name = letterOf(letter);
    const LinuxVolume* volume = name.empty() ? nullptr : table->volumeLettered(name);
    if (!volume)
        throw systemError(ENODEV);
    return std::make_unique<LinuxDrive>(table, *volume);
}

std::optional<LinuxDriveFacts> LinuxDriveService::factsOf(const std::string& letter)
{
    const auto& table = volumes();
    const LinuxVolume* volume = table->volumeLettered(letter);
    if (!volume)
        return std::nullopt;
    return LinuxDriveFacts{volume->mountPoint, volume->fsType, volume->source, table->lastSerialSource(*volume)};
}

DriveInfoServiceFactory linuxDriveServiceFactory(LinuxSystemRoots roots)
{
    return [roots = std::move(roots)]() -> std::unique_ptr<DriveInfoService> {
        return std::make_unique<LinuxDriveService>(roots);
    };
}

} // namespace velquarin
