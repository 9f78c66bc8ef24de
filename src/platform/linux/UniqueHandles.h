#pragma once

#include <memory>
#include <unistd.h>
#include <utility>

namespace velquarin {

// A C library's object, freed by the function that library gives for it:
// UniquePtr<libmnt_table, mnt_unref_table>.
template <auto release>
struct Releaser {
    void operator()(auto* owned) const noexcept { release(owned); }
};
template <typename Object, auto release>
using UniquePtr = std::unique_ptr<Object, Releaser<release>>;

// Owns a file descriptor (or -1) and closes it.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) noexcept
        : fd_(fd)
    {
    }
    ~UniqueFd()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    UniqueFd(UniqueFd&& other) noexcept
        : fd_(other.release())
    {
    }
    UniqueFd& operator=(UniqueFd other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }
    // For a descriptor handed on to an owner of its own (fdopen's stream).
    int release() noexcept { return std::exchange(fd_, -1); }

private:
    int fd_;
};

} // namespace velquarin
