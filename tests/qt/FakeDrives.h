#pragma once

#include "drives/DriveSerialLookup.h"
#include "drives/DriveServiceError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velquarin::test {

struct FakeDrive {
    std::int32_t kind;
    std::string letter;
    std::int32_t serial;
};

// A drive service over a fixed list of drives, for driving the window. It
// counts the lookups that reach it, and fails every one of them when given an
// error to fail with.
class FakeDrives {
public:
    explicit FakeDrives(std::vector<FakeDrive> drives = {});

    void failWith(DriveServiceError error) { failure_ = std::move(error); }
    int lookups() const { return lookups_; }

    // A lookup over these drives; it must not outlive this object.
    DriveSerialLookup lookup();

private:
    std::vector<FakeDrive> drives_;
    std::optional<DriveServiceError> failure_;
    int lookups_ = 0;
};

} // namespace velquarin::test
