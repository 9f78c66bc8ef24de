#include "window/qt/StandardErrorCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace velquarin {

StandardErrorCapture::StandardErrorCapture()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    UniqueFd reading(ends[0]);
    const UniqueFd writing(ends[1]);
    std::fflush(stderr);
    UniqueFd original(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0));
    if (!original || dup2(writing.get(), STDERR_FILENO) < 0)
        return;
    original_ = std::move(original);
    caught_ = std::move(reading);
}

StandardErrorCapture::~StandardErrorCapture()
{
    const std::string written = release();
    std::fwrite(written.data(), 1, written.size(), stderr);
}

std::string StandardErrorCapture::release()
{
    if (!original_)
        return {};
    std::fflush(stderr);
    // The pipe's only writing end was standard error: once it is given back,
    // reading ends where the writing did.
    dup2(original_.get(), STDERR_FILENO);
    original_ = UniqueFd();
    const UniqueFd caught = std::move(caught_);
    std::string written;
    char buffer[4096];
    for (ssize_t got; (got = read(caught.get(), buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(got));
    return written;
}

} // namespace velquarin
