/*
 * Swaps descriptor 2 for a pipe and keeps a duplicate of the old one in original_, whose -1 makes
 * release() and the destructor do nothing.
 */
#include "window/qt/StandardErrorCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace velquarin {

StandardErrorCapture::StandardErrorCapture()
{
    int ends[2];
    // The reading end is non-blocking too: if a child process still holds the writing end,
    // release() stops at an empty pipe instead of waiting.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Text buffered earlier belongs to the real standard error, not the pipe.
    std::fflush(stderr);
    original_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (original_ < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
        if (original_ >= 0)
            close(original_);
        original_ = -1;
        close(ends[0]);
        close(ends[1]);
        return;
    }
    close(ends[1]);
    caught_ = ends[0];
}

StandardErrorCapture::~StandardErrorCapture()
{
    if (original_ < 0)
        return;
    const std::string written = release();
    for (std::size_t done = 0; done < written.size();) {
        const ssize_t wrote = write(STDERR_FILENO, written.data() + done, written.size() - done);
        if (wrote <= 0)
            break;
        done += static_cast<std::size_t>(wrote);
    }
}

std::string StandardErrorCapture::release()
{
    if (original_ < 0)
        return {};
    // Text still buffered must reach the pipe before descriptor 2 changes.
    std::fflush(stderr);
    // The pipe's only writing end was standard error: once it is given back,
    // reading ends where the writing did.
    dup2(original_, STDERR_FILENO);
    close(original_);
    original_ = -1;
    std::string written;
    char buffer[4096];
    for (ssize_t got; (got = read(caught_, buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(got));
    close(caught_);
    caught_ = -1;
    return written;
}

} // namespace velquarin
