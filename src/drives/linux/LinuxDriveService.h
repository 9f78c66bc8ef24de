#pragma once

#include "drives/DriveInfoService.h"
#include "drives/DriveRecord.h"
#include "drives/linux/LinuxSystemRoots.h"

#include <memory>
#include <string>
#include <vector>

namespace velquarin {

struct MountTableReading;

// The drive service on Linux: the volumes of the process's mount table, lettered
// "C" (the volume at "/") and then "D" to "Z" by kind. One service object reads
// the mount table once, at its first Drives() or GetDrive(), and answers every
// later call from that reading; a serial number is read when it is asked for.
class LinuxDriveService final : public DriveInfoService {
public:
    explicit LinuxDriveService(LinuxSystemRoots roots = {});
    ~LinuxDriveService() override;

    std::unique_ptr<DriveCollection> Drives() override;
    std::unique_ptr<Drive> GetDrive(const std::string& letter) override;

private:
    const std::shared_ptr<MountTableReading>& reading();

    LinuxSystemRoots roots_;
    std::shared_ptr<MountTableReading> reading_;
};

// Creates a new LinuxDriveService over the given roots at every call.
DriveInfoServiceFactory linuxDriveServiceFactory(LinuxSystemRoots roots = {});

// The same drives from one reading of the mount table, in letter order, with
// where each is mounted and the serial numbers the request asks for: only
// those volumes are touched. A volume whose number cannot be read keeps its
// record, with the failure; any other failure throws SystemFailure.
std::vector<DriveRecord> readVolumes(const LinuxSystemRoots& roots, const DriveRequest& request);

} // namespace velquarin
