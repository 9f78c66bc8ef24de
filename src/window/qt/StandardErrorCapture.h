#pragma once

#include "platform/linux/UniqueHandles.h"

#include <string>

namespace velquarin {

// Standard error (file descriptor 2) caught in a pipe while the object holds
// it: for what libraries below Qt write to it themselves rather than through
// Qt's messages, as libxcb does with the X server's reason for refusing a
// connection and libwayland with its complaints. Writers never wait on the
// pipe: what does not fit (64 KiB) is lost. Where no pipe can be made,
// standard error stays as it is.
class StandardErrorCapture {
public:
    StandardErrorCapture();
    // Gives standard error back and writes what was caught to it, unless
    // released.
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Gives standard error back; what was written to it meanwhile.
    std::string release();

private:
    UniqueFd original_;
    UniqueFd caught_;
};

} // namespace velquarin
