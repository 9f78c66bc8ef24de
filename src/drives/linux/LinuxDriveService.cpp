#include "drives/linux/LinuxDriveService.h"

#include "drives/DriveServiceError.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace velquarin {

class LinuxVolumeTable {
};

namespace {

class EmptyCollection final : public DriveCollection {
public:
    std::unique_ptr<Drive> next() override { return nullptr; }
};

} // namespace

LinuxDriveService::LinuxDriveService(LinuxSystemRoots roots)
    : roots_(std::move(roots))
{
}

LinuxDriveService::~LinuxDriveService() = default;

const std::shared_ptr<const LinuxVolumeTable>& LinuxDriveService::volumes()
{
    if (!volumes_)
        volumes_ = std::make_shared<const LinuxVolumeTable>();
    return volumes_;
}

std::unique_ptr<DriveCollection> LinuxDriveService::Drives()
{
    volumes();
    return std::make_unique<EmptyCollection>();
}

std::unique_ptr<Drive> LinuxDriveService::GetDrive(const std::string&)
{
    volumes();
    throw DriveServiceError(ENODEV, std::to_string(ENODEV), std::strerror(ENODEV));
}

DriveInfoServiceFactory linuxDriveServiceFactory(LinuxSystemRoots roots)
{
    return [roots = std::move(roots)]() -> std::unique_ptr<DriveInfoService> {
        return std::make_unique<LinuxDriveService>(roots);
    };
}

} // namespace velquarin
