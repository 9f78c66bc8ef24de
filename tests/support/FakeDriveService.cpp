#include "FakeDriveService.h"

#include "platform/SystemFailure.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace velquarin::test {
namespace {

// Counts as alive from construction to destruction. Copying is off, so each acquisition is matched
// by exactly one release.
class Handle {
public:
    Handle(FakeDriveSystem& system, std::string name)
        : system_(system)
        , name_(std::move(name))
    {
        system_.acquired(name_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { system_.released(name_); }

protected:
    FakeDriveSystem& system_;
    std::string name_;
};

// Refers to the entry inside the system's list instead of copying it, so that list must not change
// while a drive is alive.
class FakeDrive final : public Drive, Handle {
public:
    FakeDrive(FakeDriveSystem& system, std::string name, const FakeDriveEntry& entry)
        : Handle(system, std::move(name))
        , entry_(entry)
    {
    }

    std::int32_t DriveType() override
    {
        system_.call("DriveType " + name_);
        return entry_.kind;
    }
    std::string DriveLetter() override
    {
        system_.call("DriveLetter " + name_);
        return entry_.letter;
    }
    std::int32_t SerialNumber() override
    {
        system_.call("SerialNumber " + name_);
        return entry_.serial;
    }

private:
    const FakeDriveEntry& entry_;
};

class FakeCollection final : public DriveCollection, Handle {
public:
    explicit FakeCollection(FakeDriveSystem& system)
        : Handle(system, "Drives")
    {
    }

    std::unique_ptr<Drive> next() override
    {
        // Logged before the end is checked, so a full walk over two drives records three calls.
        system_.call("next");
        if (position_ == system_.drives().size())
            return nullptr;
        // The name uses the index before the increment and the count the one after it: the first
        // drive is "#0" with a count of 1.
        const auto index = position_++;
        system_.enumerated(position_);
        std::string name = "#";
        name += std::to_string(index);
        return std::make_unique<FakeDrive>(system_, std::move(name), system_.drives()[index]);
    }

private:
    std::size_t position_ = 0;
};

class FakeService final : public DriveInfoService, Handle {
public:
    explicit FakeService(FakeDriveSystem& system)
        : Handle(system, "service")
    {
    }

    std::unique_ptr<DriveCollection> Drives() override
    {
        system_.call("Drives");
        return std::make_unique<FakeCollection>(system_);
    }

    std::unique_ptr<Drive> GetDrive(const std::string& letter) override
    {
        system_.call("GetDrive " + letter);
        // The latest enumerated drive of that letter, so that a letter reported
        // twice answers with the drive the walk is on.
        const auto& drives = system_.drives();
        const auto walked = drives.rend() - static_cast<std::ptrdiff_t>(system_.enumeratedCount());
        const auto found
            = std::find_if(walked, drives.rend(), [&](const FakeDriveEntry& entry) { return entry.letter == letter; });
        if (found == drives.rend())
            throw SystemFailure(68, "68", "Device unavailable");
        return std::make_unique<FakeDrive>(system_, letter + ":", *found);
    }
};

} // namespace

FakeDriveSystem::FakeDriveSystem(std::vector<FakeDriveEntry> drives)
    : drives_(std::move(drives))
{
}

DriveInfoServiceFactory FakeDriveSystem::factory()
{
    return [this]() -> std::unique_ptr<DriveInfoService> {
        call("create");
        ++servicesCreated_;
        return std::make_unique<FakeService>(*this);
    };
}

void FakeDriveSystem::call(const std::string& what)
{
    const auto index = calls_.size();
    calls_.push_back(what);
    events_.push_back(what);
    if (failAt_ == index)
        throw SystemFailure(1000 + static_cast<std::int64_t>(index), "failure", "injected at " + what);
}

void FakeDriveSystem::acquired(const std::string&)
{
    // The count is raised first, so the peak includes the new handle. Acquisitions are not logged
    // as events, while releases are.
    peakHandles_ = std::max(peakHandles_, ++liveHandles_);
}

void FakeDriveSystem::released(const std::string& what)
{
    --liveHandles_;
    events_.push_back("release " + what);
}

} // namespace velquarin::test
