#pragma once

#include "drives/DriveInfoService.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velquarin::test {

struct FakeDriveEntry {
    std::int32_t kind;
    std::string letter;
    std::int32_t serial;
};

// A drive service over a list of drives that records every call and every
// release in order, counts the handles alive, and can fail at any one call.
class FakeDriveSystem {
public:
    explicit FakeDriveSystem(std::vector<FakeDriveEntry> drives);

    DriveInfoServiceFactory factory();

    // The call with this index (0-based, in the order of calls()) throws.
    void failAtCall(std::size_t index) { failAt_ = index; }

    const std::vector<std::string>& calls() const { return calls_; }
    const std::vector<std::string>& events() const { return events_; }
    // One service object per lookup.
    int servicesCreated() const { return servicesCreated_; }
    int liveHandles() const { return liveHandles_; }
    int peakHandles() const { return peakHandles_; }

    // Used by the fake's handles.
    void call(const std::string& what);
    void acquired(const std::string& what);
    void released(const std::string& what);
    const std::vector<FakeDriveEntry>& drives() const { return drives_; }
    void enumerated(std::size_t count) { enumerated_ = count; }
    std::size_t enumeratedCount() const { return enumerated_; }

private:
    std::vector<FakeDriveEntry> drives_;
    std::vector<std::string> calls_;
    std::vector<std::string> events_; // calls and releases together
    std::optional<std::size_t> failAt_;
    std::size_t enumerated_ = 0;
    int servicesCreated_ = 0;
    int liveHandles_ = 0;
    int peakHandles_ = 0;
};

} // namespace velquarin::test
