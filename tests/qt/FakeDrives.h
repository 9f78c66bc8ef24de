#pragma once

#include "drives/DriveSerialLookup.h"
#include "drives/DriveServiceError.h"

#include <cstdint>
#include <exception>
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
// exception to fail with.
class FakeDrives {
public:
    explicit FakeDrives(std::vector<FakeDrive> drives = {});

    void failWith(std::exception_ptr failure) { failure_ = std::move(failure); }
    void failWith(const DriveServiceError& error) { failWith(std::make_exception_ptr(error)); }
    int lookups() const { return lookups_; }

    // A lookup over these drives; it must not outlive this object.
    DriveSerialLookup lookup();

private:
    std::vector<FakeDrive> drives_;
    std::exception_ptr failure_;
    int lookups_ = 0;
};

} // namespace velquarin::test
