#include "drives/linux/MountTable.h"

#include "platform/linux/SystemError.h"
#include "platform/linux/UniqueHandles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <libmount/libmount.h>
#include <sys/stat.h>

namespace velquarin {
namespace {

std::string_view textOf(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

} // namespace

MountTable::MountTable(const std::filesystem::path& mountinfo)
    : table_(mnt_new_table())
{
    if (!table_)
        throw systemError(ENOMEM);
    // Not blocking, and only a regular file: a FIFO in its place could block
    // or never end.
    UniqueFd fd(open(mountinfo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status{};
    if (!fd || fstat(fd.get(), &status) != 0)
        throw systemError(errno, mountinfo);
    if (!S_ISREG(status.st_mode))
        throw systemError(EINVAL, mountinfo);
    // /proc gives a block size of 1 KiB, and the kernel's cost to print the
    // table grows with the number of reads: the stream reads 64 KiB at once.
    std::vector<char> buffer(64 * 1024);
    const UniquePtr<FILE, std::fclose> stream(fdopen(fd.get(), "r"));
    if (!stream)
        throw systemError(errno, mountinfo);
    fd.release();
    setvbuf(stream.get(), buffer.data(), _IOFBF, buffer.size());
    if (const int rc = mnt_table_parse_stream(table_.get(), stream.get(), mountinfo.c_str()); rc < 0)
        throw systemError(rc, mountinfo);
    if (std::ferror(stream.get()))
        throw systemError(EIO, mountinfo);

    entries_.reserve(static_cast<std::size_t>(mnt_table_get_nents(table_.get())));
    const UniquePtr<libmnt_iter, mnt_free_iter> iterator(mnt_new_iter(MNT_ITER_FORWARD));
    if (!iterator)
        throw systemError(ENOMEM);
    libmnt_fs* fs = nullptr;
    while (mnt_table_next_fs(table_.get(), iterator.get(), &fs) == 0) {
        entries_.push_back({
            static_cast<std::uint32_t>(mnt_fs_get_id(fs)),
            static_cast<std::uint32_t>(mnt_fs_get_parent_id(fs)),
            mnt_fs_get_devno(fs),
            textOf(mnt_fs_get_source(fs)),
            textOf(mnt_fs_get_target(fs)),
            textOf(mnt_fs_get_fstype(fs)),
        });
    }
}

} // namespace velquarin
