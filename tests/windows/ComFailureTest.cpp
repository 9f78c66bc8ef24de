#include "platform/win32/ComFailure.h"

#include "platform/SystemFailure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velquarin::com {
namespace {

TEST(ComFailure, NumberTextNamesTheRuntimeErrorOnlyForControlFacilityErrors)
{
    struct Case {
        std::uint32_t result;
        const char* text;
    };
    // The number in brackets is the low 16 bits in decimal, given for failures of facility 0x00A:
    // 0x800A01A8 ends in 0x01A8, which is 424. 0x80070005, 0x800401F3 and 0x80020005 have
    // facilities 7, 4 and 2 and stay bare.
    const Case cases[] = {
        {0x800A0044, "0x800A0044 (68)"}, {0x800A0047, "0x800A0047 (71)"}, {0x800A01A8, "0x800A01A8 (424)"},
        {0x80070005, "0x80070005"}, {0x800401F3, "0x800401F3"}, {0x80020005, "0x80020005"},
        {0x000A0044, "0x000A0044"}, // a success code, even in that facility
    };
    for (const auto& c : cases)
        EXPECT_EQ(hresultNumberText(static_cast<HRESULT>(c.result)), c.text) << std::hex << c.result;
}

TEST(ComFailure, CarriesTheHresultAsUnsignedNumber)
{
    const SystemFailure error = comFailure(static_cast<HRESULT>(0x800A0044));
    EXPECT_EQ(error.number(), 0x800A0044);
    EXPECT_EQ(error.numberText(), "0x800A0044 (68)");
    EXPECT_EQ(error.description(), "Device unavailable");
    EXPECT_STREQ(error.what(), "Error 0x800A0044 (68): Device unavailable");
}

TEST(ComFailure, DescriptionComesFromTheComponentThenTheSystemThenOurOwnTexts)
{
    // A text from the component wins even though the system has one of its own for E_ACCESSDENIED.
    EXPECT_EQ(comFailure(E_ACCESSDENIED, L"Permesso negato").description(), "Permesso negato");

    // The system's message table knows E_OUTOFMEMORY, under Wine as on Windows.
    wchar_t system[256] = {};
    // Makes sure first that the system has a text, so that a failure below points at
    // describeHresult and not at the platform.
    ASSERT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                  static_cast<DWORD>(E_OUTOFMEMORY), 0, system, 256, nullptr),
        0u);
    const std::string described = describeHresult(E_OUTOFMEMORY);
    EXPECT_FALSE(described.empty());
    EXPECT_NE(described.back(), '\n') << "the message table's line end is trimmed";
    EXPECT_NE(described, "Unknown error");

    EXPECT_EQ(describeHresult(CO_E_CLASSSTRING), "Invalid class string");
    EXPECT_EQ(describeHresult(static_cast<HRESULT>(0x800A0047)), "Disk not ready");
    // The low word 0x7FFF has no text of ours, so the lookup ends at its last resort.
    EXPECT_EQ(describeHresult(static_cast<HRESULT>(0x800A7FFF)), "Unknown error");
}

// A deferred fill-in as a component would supply it: it sets the code and the description only
// when called. The allocated string then belongs to whoever holds the EXCEPINFO.
HRESULT STDAPICALLTYPE fillInDescription(EXCEPINFO* info)
{
    info->bstrDescription = SysAllocString(L"Disco non pronto");
    info->scode = static_cast<SCODE>(0x800A0047);
    return S_OK;
}

// The one text of the platform for every failure, the window's box and
// velquarin-drives.exe alike. A text ending in ": " is followed by the
// system's description.
TEST(ComFailure, EveryFailureIsNumberedAsTheWindowAndTheToolTellIt)
{
    struct Case {
        const char* what;
        std::exception_ptr failure;
        std::string text;
    };
    const Case cases[] = {
        {"drive service error",
            std::make_exception_ptr(SystemFailure(0x800A0044, "0x800A0044 (68)", "Device unavailable", "C:")),
            "Error 0x800A0044 (68): Device unavailable"},
        {"out of memory", std::make_exception_ptr(std::bad_alloc()), "Error 0x8007000E: "},
        {"other standard exception", std::make_exception_ptr(std::length_error("Serial number too long")),
            "Error 0x80004005: Serial number too long"},
        {"system error", std::make_exception_ptr(std::system_error(EACCES, std::generic_category(), "opening")),
            "Error 0x80004005: opening: "},
        {"anything else", std::make_exception_ptr(42), "Error 0x8000FFFF: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SystemFailure numbered = numberedFailure(c.failure);
        const std::string text = numbered.what();
        if (c.text.back() == ' ') {
            EXPECT_EQ(text.substr(0, c.text.size()), c.text);
            EXPECT_GT(text.size(), c.text.size()) << "a description follows the number";
        } else {
            EXPECT_EQ(text, c.text);
        }
    }
    EXPECT_EQ(numberedFailure(cases[0].failure).subject(), "C:") << "a service failure stays as it is";
}

TEST(ComFailure, InvokeFailureGivesTheComponentsCodeAndDescription)
{
    {
        EXCEPINFO exception{};
        exception.scode = static_cast<SCODE>(0x800A0044);
        const SystemFailure error = invokeFailure(exception);
        EXPECT_EQ(error.number(), 0x800A0044);
        EXPECT_EQ(error.description(), "Device unavailable") << "no description given: our own text";
    }
    {
        EXCEPINFO exception{};
        exception.pfnDeferredFillIn = fillInDescription;
        const SystemFailure error = invokeFailure(exception);
        EXPECT_EQ(error.number(), 0x800A0047);
        EXPECT_EQ(error.description(), "Disco non pronto");
    }
    {
        EXCEPINFO exception{};
        exception.bstrDescription = SysAllocString(L"Something broke");
        const SystemFailure error = invokeFailure(exception);
        EXPECT_EQ(error.number(), static_cast<std::uint32_t>(DISP_E_EXCEPTION)) << "no scode: the Invoke result";
        EXPECT_EQ(error.description(), "Something broke");
    }
}

} // namespace
} // namespace velquarin::com
