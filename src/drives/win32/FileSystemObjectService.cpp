#include "drives/win32/FileSystemObjectService.h"

#include "drives/win32/DispatchObject.h"
#include "platform/win32/ComFailure.h"
#include "platform/win32/WideText.h"

#include <utility>

namespace velquarin {
namespace {

using com::ComPtr;
using com::DispatchObject;

class FileSystemDrive final : public Drive {
public:
    explicit FileSystemDrive(DispatchObject drive)
        : drive_(std::move(drive))
    {
    }

    std::int32_t DriveType() override { return com::int32Of(drive_.property(L"DriveType")); }
    std::string DriveLetter() override { return com::textOf(drive_.property(L"DriveLetter")); }
    std::int32_t SerialNumber() override { return com::int32Of(drive_.property(L"SerialNumber")); }

private:
    DispatchObject drive_;
};

// Holds the collection as well as its enumerator, so that the collection is
// released with the walk's end, not at its start.
class FileSystemDrives final : public DriveCollection {
public:
    explicit FileSystemDrives(DispatchObject drives)
        : drives_(std::move(drives))
        , enumerator_(com::enumeratorOf(drives_))
    {
    }

    std::unique_ptr<Drive> next() override
    {
        com::Variant item;
        ULONG fetched = 0;
        const HRESULT result = enumerator_->Next(1, item.put(), &fetched);
        if (FAILED(result))
            throw com::comFailure(result);
        if (result == S_FALSE || fetched == 0)
            return nullptr;
        return std::make_unique<FileSystemDrive>(DispatchObject(com::objectOf(item)));
    }

private:
    DispatchObject drives_;
    ComPtr<IEnumVARIANT> enumerator_;
};

class FileSystemObjectService final : public DriveInfoService {
public:
    explicit FileSystemObjectService(DispatchObject service)
        : service_(std::move(service))
    {
    }

    std::unique_ptr<DriveCollection> Drives() override
    {
        return std::make_unique<FileSystemDrives>(DispatchObject(com::objectOf(service_.property(L"Drives"))));
    }

    std::unique_ptr<Drive> GetDrive(const std::string& letter) override
    {
        const std::wstring wide = toWide(letter);
        com::Variant argument;
        V_VT(argument.put()) = VT_BSTR;
        V_BSTR(&argument.get()) = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        if (!V_BSTR(&argument.get()))
            throw com::comFailure(E_OUTOFMEMORY);
        return std::make_unique<FileSystemDrive>(
            DispatchObject(com::objectOf(service_.call(L"GetDrive", argument.get()))));
    }

private:
    DispatchObject service_;
};

} // namespace

std::unique_ptr<DriveInfoService> createFileSystemObjectService()
{
    CLSID classId{};
    if (const HRESULT result = CLSIDFromProgID(L"Scripting.FileSystemObject", &classId); FAILED(result))
        throw com::comFailure(result);
    ComPtr<IDispatch> service;
    if (const HRESULT result
        = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, service.putVoid());
        FAILED(result))
        throw com::comFailure(result);
    return fileSystemObjectService(std::move(service));
}

std::unique_ptr<DriveInfoService> fileSystemObjectService(com::ComPtr<IDispatch> fileSystemObject)
{
    return std::make_unique<FileSystemObjectService>(DispatchObject(std::move(fileSystemObject)));
}

} // namespace velquarin
