#include "drives/linux/MountTable.h"

#include "drives/linux/SmallFile.h"
#include "drives/linux/SystemError.h"
#include "drives/linux/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <libmount/libmount.h>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace velquarin {
namespace {

// Some 600 lines of a typical table; a longer line makes the batch grow to fit.
constexpr std::size_t batchBytes = 64 * 1024;

struct ReleaseTable {
    void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};

struct ReleaseIterator {
    void operator()(libmnt_iter* iterator) const { mnt_free_iter(iterator); }
};

struct CloseStream {
    void operator()(FILE* stream) const { std::fclose(stream); }
};

std::string_view textOf(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

// Parses complete lines with libmount into table (which keeps the format it
// guessed from the first line), visits them and empties the table again.
void parseBatch(libmnt_table* table, libmnt_iter* iterator, char* lines, std::size_t size, const char* name,
    const std::function<void(const MountEntry&)>& visit)
{
    const std::unique_ptr<FILE, CloseStream> stream(fmemopen(lines, size, "r"));
    if (!stream)
        throw systemError(errno);
    // A stream buffer of the stdio's own would be allocated per batch, and an
    // allocation that large makes malloc sweep every entry freed since.
    static thread_local char streamBuffer[BUFSIZ];
    setvbuf(stream.get(), streamBuffer, _IOFBF, sizeof streamBuffer);
    if (const int rc = mnt_table_parse_stream(table, stream.get(), name); rc < 0)
        throw systemError(rc, name);
    mnt_reset_iter(iterator, MNT_ITER_FORWARD);
    libmnt_fs* fs = nullptr;
    while (mnt_table_next_fs(table, iterator, &fs) == 0) {
        visit(MountEntry{
            static_cast<std::uint32_t>(mnt_fs_get_id(fs)),
            static_cast<std::uint32_t>(mnt_fs_get_parent_id(fs)),
            mnt_fs_get_devno(fs),
            textOf(mnt_fs_get_source(fs)),
            textOf(mnt_fs_get_target(fs)),
            textOf(mnt_fs_get_fstype(fs)),
        });
    }
    mnt_reset_table(table);
}

} // namespace

void forEachMountEntry(const std::filesystem::path& mountinfo, const std::function<void(const MountEntry&)>& visit)
{
    const UniqueFd fd(open(mountinfo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd)
        throw systemError(errno, mountinfo);
    struct stat status{};
    if (fstat(fd.get(), &status) != 0)
        throw systemError(errno, mountinfo);
    if (!S_ISREG(status.st_mode))
        throw systemError(EINVAL, mountinfo);

    const std::unique_ptr<libmnt_table, ReleaseTable> table(mnt_new_table());
    const std::unique_ptr<libmnt_iter, ReleaseIterator> iterator(mnt_new_iter(MNT_ITER_FORWARD));
    if (!table || !iterator)
        throw systemError(ENOMEM);

    // Whole lines and the start of the next one.
    std::string pending;
    pending.reserve(batchBytes);
    std::size_t wanted = batchBytes;
    for (bool atEnd = false; !atEnd;) {
        while (pending.size() < wanted) {
            const auto got = appendFrom(fd.get(), pending, wanted - pending.size());
            if (got < 0)
                throw systemError(errno, mountinfo);
            if (got == 0) {
                atEnd = true;
                break;
            }
        }
        // Whole lines only, but for the last line of the file.
        std::size_t lines = pending.size();
        if (!atEnd) {
            const auto lastNewline = pending.rfind('\n');
            lines = lastNewline == std::string::npos ? 0 : lastNewline + 1;
        }
        if (lines == 0) {
            wanted *= 2;
            continue;
        }
        parseBatch(table.get(), iterator.get(), pending.data(), lines, mountinfo.c_str(), visit);
        pending.erase(0, lines);
    }
}

} // namespace velquarin
