#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The operating system's drive-information service, under the names of the
// Windows scripting runtime's FileSystemObject members. Every object handed out
// is a handle owned by a unique_ptr: destroying it releases the handle, on the
// normal path and when an exception unwinds alike. Every operation either
// succeeds or throws SystemFailure. None returns a null handle, but for
// DriveCollection::next(), whose nullptr says that the walk is over.

namespace velquarin {

// Drive kinds with the values of the Windows DriveType property.
enum DriveKind : std::int32_t {
    UnknownDrive = 0,
    RemovableDrive = 1,
    FixedDrive = 2,
    NetworkDrive = 3,
    OpticalDrive = 4,
    RamDisk = 5,
};

class Drive {
public:
    virtual ~Drive() = default;

    virtual std::int32_t DriveType() = 0;
    // One upper-case letter without colon, such as "C".
    virtual std::string DriveLetter() = 0;
    virtual std::int32_t SerialNumber() = 0;
};

class DriveCollection {
public:
    virtual ~DriveCollection() = default;

    // The next drive, front to back; nullptr once every drive has been given.
    virtual std::unique_ptr<Drive> next() = 0;
};

class DriveInfoService {
public:
    virtual ~DriveInfoService() = default;

    virtual std::unique_ptr<DriveCollection> Drives() = 0;
    virtual std::unique_ptr<Drive> GetDrive(const std::string& letter) = 0;
};

// Creates a new service object, or throws SystemFailure when it cannot.
using DriveInfoServiceFactory = std::function<std::unique_ptr<DriveInfoService>()>;

} // namespace velquarin
