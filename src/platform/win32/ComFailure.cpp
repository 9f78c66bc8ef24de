#include "platform/win32/ComFailure.h"

#include "platform/SystemFailure.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/win32/WideText.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

namespace velquarin::com {
namespace {

struct KnownCode {
    HRESULT result;
    const char* description;
};

// Codes that Wine's message tables, at least, do not describe.
constexpr std::array knownCodes{
    KnownCode{static_cast<HRESULT>(0x800A0005), "Invalid procedure call or argument"},
    KnownCode{static_cast<HRESULT>(0x800A0035), "File not found"},
    KnownCode{static_cast<HRESULT>(0x800A0044), "Device unavailable"},
    KnownCode{static_cast<HRESULT>(0x800A0047), "Disk not ready"},
    KnownCode{static_cast<HRESULT>(0x800A004C), "Path not found"},
    KnownCode{static_cast<HRESULT>(0x800A01A8), "Object required"},
    KnownCode{CO_E_CLASSSTRING, "Invalid class string"},
    KnownCode{REGDB_E_CLASSNOTREG, "Class not registered"},
    KnownCode{DISP_E_TYPEMISMATCH, "Type mismatch"},
    KnownCode{DISP_E_UNKNOWNNAME, "Unknown name"},
    KnownCode{DISP_E_MEMBERNOTFOUND, "Member not found"},
    KnownCode{DISP_E_EXCEPTION, "Exception occurred"},
};

std::string systemMessage(HRESULT result)
{
    wchar_t* buffer = nullptr;
    const DWORD length
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const win32::UniqueHandle<wchar_t*, LocalFree> owner(buffer);
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.remove_suffix(1);
    return toUtf8(text);
}

} // namespace

std::string hresultNumberText(HRESULT result)
{
    const auto number = static_cast<std::uint32_t>(result);
    std::array<char, 32> text{};
    if (HRESULT_FACILITY(result) == FACILITY_CONTROL && HRESULT_SEVERITY(result) == SEVERITY_ERROR)
        std::snprintf(text.data(), text.size(), "0x%08X (%u)", static_cast<unsigned>(number),
            static_cast<unsigned>(HRESULT_CODE(result)));
    else
        std::snprintf(text.data(), text.size(), "0x%08X", static_cast<unsigned>(number));
    return text.data();
}

std::string describeHresult(HRESULT result)
{
    if (auto text = systemMessage(result); !text.empty())
        return text;
    for (const auto& known : knownCodes)
        if (known.result == result)
            return known.description;
    return "Unknown error";
}

SystemFailure comFailure(HRESULT result, std::wstring_view description)
{
    return SystemFailure(static_cast<std::uint32_t>(result), hresultNumberText(result),
        description.empty() ? describeHresult(result) : toUtf8(description));
}

SystemFailure invokeFailure(EXCEPINFO& exception)
{
    if (exception.pfnDeferredFillIn) {
        exception.pfnDeferredFillIn(&exception);
        exception.pfnDeferredFillIn = nullptr;
    }
    const win32::UniqueBstr source(std::exchange(exception.bstrSource, nullptr));
    const win32::UniqueBstr description(std::exchange(exception.bstrDescription, nullptr));
    const win32::UniqueBstr helpFile(std::exchange(exception.bstrHelpFile, nullptr));
    const HRESULT result = FAILED(exception.scode) ? exception.scode : DISP_E_EXCEPTION;
    return comFailure(result, {description.get(), SysStringLen(description.get())});
}

} // namespace velquarin::com

namespace velquarin {

// By HRESULT: a failed allocation as E_OUTOFMEMORY, any other std::exception
// (a std::system_error too) as E_FAIL with its own text for description, the
// rest as E_UNEXPECTED.
SystemFailure numberedFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SystemFailure& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return com::comFailure(E_OUTOFMEMORY);
    } catch (const std::exception& error) {
        return com::comFailure(E_FAIL, toWide(error.what()));
    } catch (...) {
        return com::comFailure(E_UNEXPECTED);
    }
}

} // namespace velquarin
