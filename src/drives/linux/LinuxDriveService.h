#pragma once

#include "drives/DriveInfoService.h"
#include "drives/linux/LinuxDriveFacts.h"
#include "drives/linux/LinuxSystemRoots.h"

#include <memory>
#include <optional>
#include <string>

namespace velquarin {

struct MountTableReading;

// The drive service on Linux: the volumes of the process's mount table, lettered
// "C" (the volume at "/") and then "D" to "Z" by kind. One service object reads
// the mount table once, at its first Drives() or GetDrive(), and answers every
// later call from that reading.
class LinuxDriveService final : public DriveInfoService {
public:
    explicit LinuxDriveService(LinuxSystemRoots roots = {});
    ~LinuxDriveService() override;

    std::unique_ptr<DriveCollection> Drives() override;
    std::unique_ptr<Drive> GetDrive(const std::string& letter) override;

    // Linux only, beyond the shared interface, from the same reading: the
    // facts of the drive with this letter ("C", not "c:"), or nothing.
    std::optional<LinuxDriveFacts> factsOf(const std::string& letter);

private:
    const std::shared_ptr<MountTableReading>& reading();

    LinuxSystemRoots roots_;
    std::shared_ptr<MountTableReading> reading_;
};

// Creates a new LinuxDriveService over the given roots at every call.
DriveInfoServiceFactory linuxDriveServiceFactory(LinuxSystemRoots roots = {});

} // namespace velquarin
