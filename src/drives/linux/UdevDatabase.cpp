#include "drives/linux/UdevDatabase.h"

#include "drives/linux/SmallFile.h"
#include "drives/linux/SystemError.h"

#include <cerrno>
#include <libudev.h>
#include <sys/sysmacros.h>
#include <utility>

namespace velquarin {
namespace {

struct ReleaseUdev {
    void operator()(udev* context) const { udev_unref(context); }
};

struct ReleaseUdevDevice {
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

std::string propertyOf(udev_device* device, const char* key)
{
    const char* value = udev_device_get_property_value(device, key);
    return value ? std::string(value) : std::string();
}

std::optional<UdevFilesystem> filesystemFrom(UdevFilesystem found)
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
        if (!context_)
            throw systemError(errno != 0 ? errno : ENOMEM);
    }

    std::optional<UdevFilesystem> filesystemOf(dev_t device) override
    {
        const std::unique_ptr<udev_device, ReleaseUdevDevice> found(
            udev_device_new_from_devnum(context_.get(), 'b', device));
        if (!found)
            return std::nullopt;
        return filesystemFrom({propertyOf(found.get(), "ID_FS_TYPE"), propertyOf(found.get(), "ID_FS_UUID")});
    }

private:
    std::unique_ptr<udev, ReleaseUdev> context_;
};

class UdevDatabaseFiles final : public UdevDatabase {
public:
    explicit UdevDatabaseFiles(std::filesystem::path root)
        : root_(std::move(root))
    {
    }

    std::optional<UdevFilesystem> filesystemOf(dev_t device) override
    {
        std::string name = "b";
        name += std::to_string(major(device));
        name += ':';
        name += std::to_string(minor(device));
        const auto file = root_ / "data" / name;
        return filesystemFrom({
            keyedValueIn(file, "E:", "ID_FS_TYPE").value_or(""),
            keyedValueIn(file, "E:", "ID_FS_UUID").value_or(""),
        });
    }

private:
    std::filesystem::path root_;
};

} // namespace

std::unique_ptr<UdevDatabase> systemUdevDatabase()
{
    return std::make_unique<LibudevDatabase>();
}

std::unique_ptr<UdevDatabase> udevDatabaseAt(std::filesystem::path root)
{
    return std::make_unique<UdevDatabaseFiles>(std::move(root));
}

} // namespace velquarin
