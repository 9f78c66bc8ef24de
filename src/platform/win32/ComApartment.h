#pragma once

namespace velquarin::com {

// The calling thread in a single-threaded COM apartment for the object's
// lifetime; throws SystemFailure when COM cannot be initialised.
class ComApartment {
public:
    ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment();
};

} // namespace velquarin::com
