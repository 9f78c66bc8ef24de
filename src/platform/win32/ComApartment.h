#pragma once

namespace velquarin::com {

// The calling thread's membership of a single-threaded COM apartment, from
// construction (CoInitializeEx) to destruction (CoUninitialize). Throws
// SystemFailure when COM cannot be initialised.
class ComApartment {
public:
    ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment();
};

} // namespace velquarin::com
