#pragma once

#include <filesystem>

namespace velquarin {

// Where the service looks at the system. The program uses the real roots; tests
// point them at small fixture trees.
struct LinuxSystemRoots {
    std::filesystem::path proc{"/proc"};
    std::filesystem::path sys{"/sys"};
    std::filesystem::path dev{"/dev"};
    std::filesystem::path udev{"/run/udev"};
    // The process's root directory, whose filesystem is C where the mount
    // table lists no mount at "/".
    std::filesystem::path root{"/"};
};

} // namespace velquarin
