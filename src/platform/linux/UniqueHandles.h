#pragma once

#include "platform/UniquePtr.h"

#include <unistd.h>
#include <utility>

namespace velquarin {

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
