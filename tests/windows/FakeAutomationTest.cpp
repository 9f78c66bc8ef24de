#include "FakeAutomation.h"

#include "drives/DriveSerialLookup.h"
#include "drives/win32/FileSystemObjectService.h"
#include "platform/SystemFailure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velquarin::test {
namespace {

constexpr std::uint32_t typeMismatch = 0x80020005;

// Drives C and D, fixed, and a fixed E; the members of one of them replaced
// to make the answer under test.
struct FakeSystem {
    explicit FakeSystem(
        const wchar_t* driveLetter = nullptr, const wchar_t* member = nullptr, FakeMember replacement = {})
    {
        // Replaces a member of the named drive only; with no drive letter the three stay as given.
        auto driveMembers = [&](std::int32_t kind, const wchar_t* letter, std::int32_t serial) {
            auto members = fakeDriveMembers(kind, letter, serial);
            if (driveLetter && std::wstring(driveLetter) == letter)
                members[member] = replacement;
            return members;
        };
        // The negative serial shows that the number stays signed on its way through. E's 9 must
        // not appear in the pair, which is that of C and D.
        c = fakeObject(driveMembers(FixedDrive, L"C", -5));
        d = fakeObject(driveMembers(FixedDrive, L"D", 7));
        e = fakeObject(driveMembers(FixedDrive, L"E", 9));
    }

    SerialPair lookup(FakeMember drives = {})
    {
        // The fake holds no references to the drives; the members c, d and e keep them alive
        // during the lookup.
        const auto fso = fakeFileSystemObject(
            {c.get(), d.get(), e.get()}, {{L"C", c.get()}, {L"D", d.get()}, {L"E", e.get()}}, std::move(drives));
        // Each lookup creates its service: here, a new reference to the fake.
        const DriveSerialLookup serials([shared = fso.get()] {
            // The ComPtr takes over a reference without adding one, so it is added first. The
            // captured plain pointer stays valid because fso is declared before serials and is
            // destroyed after it.
            shared->AddRef();
            return fileSystemObjectService(com::ComPtr<IDispatch>(shared));
        });
        return serials();
    }

    com::ComPtr<IDispatch> c, d, e;
};

TEST(FakeAutomation, LookupReadsEveryDriveAndGivesEveryReferenceBack)
{
    {
        // The inner scope destroys the drives before the count is read.
        FakeSystem system;
        EXPECT_EQ(system.lookup(), (SerialPair{-5, 7}));
    }
    EXPECT_EQ(liveFakeObjects(), 0);
}

TEST(FakeAutomation, AnswersOfTheWrongTypeAreTypeMismatchesNotMisreads)
{
    struct Case {
        const wchar_t* drive;
        const wchar_t* member;
        VARTYPE type;
    };
    const Case cases[] = {
        {L"E", L"DriveType", VT_I2},
        {L"E", L"DriveType", VT_BSTR},
        {L"C", L"DriveType", VT_EMPTY},
        {L"D", L"DriveLetter", VT_I4},
        {L"E", L"DriveLetter", VT_EMPTY},
        {L"C", L"SerialNumber", VT_UI4},
        {L"D", L"SerialNumber", VT_R8},
        {L"D", L"SerialNumber", VT_NULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.member << " of " << c.drive << " as VARTYPE " << c.type);
        std::optional<SystemFailure> failure;
        {
            FakeSystem system(c.drive, c.member, variantMember(c.type));
            try {
                system.lookup();
            } catch (const SystemFailure& error) {
                failure = error;
            }
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->number(), typeMismatch);
        EXPECT_EQ(failure->numberText(), "0x80020005");
        EXPECT_FALSE(failure->description().empty());
        EXPECT_EQ(liveFakeObjects(), 0);
    }
}

TEST(FakeAutomation, CollectionsThatAreNoCollectionsFail)
{
    struct Case {
        const char* what;
        FakeMember drives;
        std::uint32_t number;
    };
    const Case cases[] = {
        {"Drives as a number", int32Member(3), typeMismatch},
        {"Drives as Nothing", objectMember(nullptr), 0x800A01A8},
        {"Drives without _NewEnum",
            [](DISPPARAMS&, VARIANT& result, EXCEPINFO&) {
                V_VT(&result) = VT_DISPATCH;
                V_DISPATCH(&result) = fakeObject({}).release();
                return S_OK;
            },
            static_cast<std::uint32_t>(DISP_E_MEMBERNOTFOUND)},
        {"_NewEnum as a text",
            [](DISPPARAMS&, VARIANT& result, EXCEPINFO&) {
                V_VT(&result) = VT_DISPATCH;
                V_DISPATCH(&result) = fakeObject({{L"_NewEnum", textMember(L"C")}}).release();
                return S_OK;
            },
            typeMismatch},
        {"an enumerator failing half-way",
            [](DISPPARAMS&, VARIANT& result, EXCEPINFO&) {
                auto drive = fakeObject(fakeDriveMembers(FixedDrive, L"C", 1));
                V_VT(&result) = VT_DISPATCH;
                V_DISPATCH(&result) = fakeCollection({drive.get(), drive.get()}, 1).release();
                return S_OK;
            },
            static_cast<std::uint32_t>(E_FAIL)},
        {"an item that is no object",
            [](DISPPARAMS&, VARIANT& result, EXCEPINFO&) {
                V_VT(&result) = VT_DISPATCH;
                V_DISPATCH(&result) = fakeCollection({nullptr}).release();
                return S_OK;
            },
            0x800A01A8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<SystemFailure> failure;
        {
            FakeSystem system;
            try {
                system.lookup(c.drives);
            } catch (const SystemFailure& error) {
                failure = error;
            }
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->number(), c.number);
        EXPECT_EQ(liveFakeObjects(), 0);
    }
}

TEST(FakeAutomation, ExceptionsRaisedByTheComponentKeepItsCodeAndDescription)
{
    std::optional<SystemFailure> failure;
    {
        FakeSystem system(L"D", L"SerialNumber", raisingMember(static_cast<HRESULT>(0x800A0047), L"Disco non pronto"));
        try {
            system.lookup();
        } catch (const SystemFailure& error) {
            failure = error;
        }
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number(), 0x800A0047);
    EXPECT_STREQ(failure->what(), "Error 0x800A0047 (71): Disco non pronto");
    EXPECT_EQ(liveFakeObjects(), 0);
}

TEST(FakeAutomation, FailedCallsWithoutExceptionGiveTheirHresult)
{
    std::optional<SystemFailure> failure;
    {
        FakeSystem system(L"C", L"DriveLetter", failingMember(E_OUTOFMEMORY));
        try {
            system.lookup();
        } catch (const SystemFailure& error) {
            failure = error;
        }
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number(), static_cast<std::uint32_t>(E_OUTOFMEMORY));
    EXPECT_EQ(failure->numberText(), "0x8007000E");
    EXPECT_FALSE(failure->description().empty());
    EXPECT_EQ(liveFakeObjects(), 0);
}

} // namespace
} // namespace velquarin::test
