/*
 * Serves a fixed list of drives through the program's drive interfaces. lookup() wraps a factory
 * that counts its run, then throws the stored failure or makes a service, whose collection and
 * drives read from the same list. Services and collections refer to the list inside FakeDrives, so
 * that object must outlive them, while a drive handed out holds its own copy.
 */
#include "FakeDrives.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

namespace velquarin::test {
namespace {

class FakeDriveObject final : public Drive {
public:
    explicit FakeDriveObject(FakeDrive drive)
        : drive_(std::move(drive))
    {
    }
    std::int32_t DriveType() override { return drive_.kind; }
    std::string DriveLetter() override { return drive_.letter; }
    std::int32_t SerialNumber() override { return drive_.serial; }

private:
    FakeDrive drive_;
};

class FakeCollection final : public DriveCollection {
public:
    explicit FakeCollection(const std::vector<FakeDrive>& drives)
        : drives_(drives)
    {
    }
    std::unique_ptr<Drive> next() override
    {
        if (position_ == drives_.size())
            return nullptr;
        // The index moves on after the copy is made, so drives come in list order, and a finished
        // collection keeps returning null.
        return std::make_unique<FakeDriveObject>(drives_[position_++]);
    }

private:
    const std::vector<FakeDrive>& drives_;
    std::size_t position_ = 0;
};

class FakeService final : public DriveInfoService {
public:
    explicit FakeService(const std::vector<FakeDrive>& drives)
        : drives_(drives)
    {
    }
    std::unique_ptr<DriveCollection> Drives() override { return std::make_unique<FakeCollection>(drives_); }
    // The last drive with the letter, as the collection's last match wins.
    std::unique_ptr<Drive> GetDrive(const std::string& letter) override
    {
        // Searching backwards makes the first hit the last entry: with C as 1 and then C as 2, the
        // drive found has serial 2.
        const auto found = std::find_if(
            drives_.rbegin(), drives_.rend(), [&](const FakeDrive& drive) { return drive.letter == letter; });
        if (found == drives_.rend())
            throw DriveServiceError(ENODEV, std::to_string(ENODEV), "No such device");
        return std::make_unique<FakeDriveObject>(*found);
    }

private:
    const std::vector<FakeDrive>& drives_;
};

} // namespace

FakeDrives::FakeDrives(std::vector<FakeDrive> drives)
    : drives_(std::move(drives))
{
}

DriveSerialLookup FakeDrives::lookup()
{
    return DriveSerialLookup([this]() -> std::unique_ptr<DriveInfoService> {
        // Counted before the failure is looked at, so a failing lookup counts too.
        ++lookups_;
        if (failure_)
            std::rethrow_exception(failure_);
        return std::make_unique<FakeService>(drives_);
    });
}

} // namespace velquarin::test
