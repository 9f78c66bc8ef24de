// Mounts a FUSE filesystem that never answers: hanging_fuse MOUNTPOINT SOURCE.
// Nothing reads the connection, so every request to the filesystem, from any
// user, waits until this program ends; it runs until it is killed. SOURCE is
// the mount source the mount table shows, any text at all, as FUSE lets whoever
// mounts choose it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MOUNTPOINT SOURCE\n", argv[0]);
        return 2;
    }
    const int connection = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (connection < 0) {
        std::fprintf(stderr, "/dev/fuse: %s\n", std::strerror(errno));
        return 1;
    }
    const auto options = "fd=" + std::to_string(connection) + ",rootmode=40000,user_id=0,group_id=0,allow_other";
    if (mount(argv[2], argv[1], "fuse.hanging", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        std::fprintf(stderr, "mount %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    for (;;)
        pause();
}
