#include "drives/linux/UdevDatabase.h"

#include "drives/linux/DeviceNumber.h"
#include "drives/linux/SmallFile.h"
#include "platform/linux/SystemError.h"
#include "platform/linux/UniqueHandles.h"

#include <cerrno>
#include <libudev.h>
#include <utility>

namespace velquarin {
namespace {

namespace fs = std::filesystem;

// A record holds a few dozen properties; one of hundreds of KiB is no record.
constexpr std::size_t recordLimit = 64 * 1024;

std::string propertyOf(udev_device* device, const char* key)
{
    const char* value = udev_device_get_property_value(device, key);
    return value ? std::string(value) : std::string();
}

// A type without an identifier is kept, because serialFromIdentifier turns that pair into serial 0
// for FAT and NTFS. Only when both are empty is there no filesystem.
std::optional<FilesystemIdentifier> filesystemFrom(FilesystemIdentifier found)
{
    if (found.type.empty() && found.uuid.empty())
        return std::nullopt;
    return found;
}

class LibudevDatabase final : public UdevDatabase {
public:
    LibudevDatabase()
        : context_(udev_new())
    {
        // udev_new may fail with errno still 0, which would be reported as a failure numbered 0;
        // ENOMEM stands in.
        if (!context_)
            throw systemError(errno != 0 ? errno : ENOMEM);
    }

    std::optional<FilesystemIdentifier> filesystemOf(dev_t device) override
    {
        const UniquePtr<udev_device, udev_device_unref> found(udev_device_new_from_devnum(context_.get(), 'b', device));
        if (!found)
            return std::nullopt;
        return filesystemFrom({propertyOf(found.get(), "ID_FS_TYPE"), propertyOf(found.get(), "ID_FS_UUID")});
    }

private:
    UniquePtr<udev, udev_unref> context_;
};

class UdevDatabaseFiles final : public UdevDatabase {
public:
    explicit UdevDatabaseFiles(fs::path root)
        : root_(std::move(root))
    {
    }

    std::optional<FilesystemIdentifier> filesystemOf(dev_t device) override
    {
        // Built by appending: GCC 12 warns of "b" + std::string at -O3
        // (a false -Wrestrict).
        std::string name = "b";
        name += deviceNumberText(device);
        const auto record = smallFileText(root_ / "data" / name, recordLimit);
        if (!record)
            return std::nullopt;
        return filesystemFrom(udevFilesystemInRecord(*record));
    }

private:
    fs::path root_;
};

} // namespace

bool isSystemUdevRoot(const fs::path& root)
{
    // The comparison is textual and follows no symbolic links. Normalizing "/run//udev/" leaves
    // "/run/udev/", whose file name is empty, so parent_path() drops the last slash.
    auto normal = root.lexically_normal();
    if (!normal.has_filename())
        normal = normal.parent_path();
    return normal == "/run/udev";
}

std::unique_ptr<UdevDatabase> udevDatabaseAt(const fs::path& root)
{
    if (isSystemUdevRoot(root))
        return std::make_unique<LibudevDatabase>();
    return std::make_unique<UdevDatabaseFiles>(root);
}

FilesystemIdentifier udevFilesystemInRecord(std::string_view record)
{
    // The '=' belongs to the prefix, so that "E:ID_FS_UUID_ENC=..." is not taken for the
    // identifier.
    static constexpr std::string_view typeLine = "E:ID_FS_TYPE=";
    static constexpr std::string_view uuidLine = "E:ID_FS_UUID=";
    FilesystemIdentifier found;
    while (!record.empty()) {
        const auto line = takeLine(record);
        if (line.starts_with(typeLine))
            found.type = line.substr(typeLine.size());
        else if (line.starts_with(uuidLine))
            found.uuid = line.substr(uuidLine.size());
    }
    return found;
}

} // namespace velquarin
