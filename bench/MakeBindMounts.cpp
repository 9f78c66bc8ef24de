// Bind-mounts SOURCE onto COUNT new folders under FOLDER, as a container host
// holds its volumes: make_bind_mounts COUNT SOURCE FOLDER. Run it in a private
// mount namespace (unshare -m); the mounts go with the namespace.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s COUNT SOURCE FOLDER\n", argv[0]);
        return 2;
    }
    const unsigned long count = std::stoul(argv[1]);
    for (unsigned long index = 0; index < count; ++index) {
        const auto target = std::string(argv[3]) + "/volume" + std::to_string(index);
        if ((mkdir(target.c_str(), 0755) != 0 && errno != EEXIST)
            || mount(argv[2], target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            std::fprintf(stderr, "%s: %s\n", target.c_str(), std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
