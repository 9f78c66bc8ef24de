#include "drives/linux/MountTable.h"

#include "drives/linux/SystemError.h"

#include <cerrno>
#include <libmount/libmount.h>

namespace velquarin {
namespace {

struct ReleaseIterator {
    void operator()(libmnt_iter* iterator) const { mnt_free_iter(iterator); }
};

std::string_view textOf(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

} // namespace

void MountTable::Release::operator()(libmnt_table* table) const
{
    mnt_unref_table(table);
}

MountTable::MountTable(const std::filesystem::path& mountinfo)
    : table_(mnt_new_table())
{
    if (!table_)
        throw systemError(ENOMEM);
    if (const int rc = mnt_table_parse_file(table_.get(), mountinfo.c_str()); rc < 0)
        throw systemError(rc);
}

void MountTable::forEach(const std::function<void(const MountEntry&)>& visit) const
{
    const std::unique_ptr<libmnt_iter, ReleaseIterator> iterator(mnt_new_iter(MNT_ITER_FORWARD));
    if (!iterator)
        throw systemError(ENOMEM);
    libmnt_fs* fs = nullptr;
    while (mnt_table_next_fs(table_.get(), iterator.get(), &fs) == 0) {
        visit(MountEntry{
            mnt_fs_get_devno(fs),
            textOf(mnt_fs_get_source(fs)),
            textOf(mnt_fs_get_target(fs)),
            textOf(mnt_fs_get_fstype(fs)),
        });
    }
}

} // namespace velquarin
