#include "tool/linux/LinuxDriveDetails.h"

#include <memory>
#include <utility>

namespace velquarin::tool {
namespace {

class LinuxDriveDetails final : public DriveDetails {
public:
    explicit LinuxDriveDetails(LinuxDriveService& service)
        : service_(service)
    {
    }

    const std::vector<Column>& columns() const override
    {
        static const std::vector<Column> columns{
            {"FROM", "serialFrom", true}, {"FSTYPE", "fsType"}, {"SOURCE", "source"}, {"MOUNTPOINT", "mountPoint"}};
        return columns;
    }

    std::vector<std::optional<std::string>> valuesOf(const DriveRow& row) override
    {
        const auto facts = service_.factsOf(row.letter);
        if (!facts)
            return {};
        std::optional<std::string> from;
        if (facts->serialSource)
            from = std::string(serialSourceName(*facts->serialSource));
        // Must keep the order of columns(). An unknown serial source leaves only the first value
        // empty, whereas a drive without facts gives no values at all.
        return {from, facts->fsType, facts->source, facts->mountPoint};
    }

private:
    LinuxDriveService& service_;
};

} // namespace

std::string_view serialSourceName(SerialSource source)
{
    switch (source) {
    case SerialSource::Udev:
        return "udev";
    case SerialSource::Superblock:
        return "superblock";
    case SerialSource::FilesystemId:
        break;
    }
    return "filesystem id";
}

ToolService linuxToolService(LinuxSystemRoots roots)
{
    auto service = std::make_unique<LinuxDriveService>(std::move(roots));
    // Made before the service pointer is moved; the reference stays good afterwards, since moving
    // a unique_ptr does not move the object it owns.
    auto details = std::make_unique<LinuxDriveDetails>(*service);
    return {std::move(service), std::move(details)};
}

} // namespace velquarin::tool
