#include "TestArguments.h"
#include "platform/win32/ComPtr.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/win32/WideText.h"

#include <windows.h>
#include <oleacc.h>
#include <winver.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Velquarin.exe itself, started as a process of its own in a prefix prepared
// by wine-run.sh. Arguments: the program, then (for the resource tests) the
// project's version (as in "2.05") and the 256-pixel Linux icon; paths are Unix
// paths, reached through Wine's drive Z:.
namespace velquarin::win32 {
namespace {

// An index past the end gives an empty string, so a missing argument shows up as a failed
// assertion and not as a read out of range.
std::string argument(std::size_t index)
{
    return index < test::testArguments.size() ? test::testArguments[index] : std::string();
}

// "/build/a.exe" becomes "Z:\build\a.exe". A path that does not begin with a slash comes back
// unchanged.
std::wstring windowsPath(const std::string& unixPath)
{
    std::wstring path = toWide(unixPath);
    if (!path.empty() && path.front() == L'/') {
        for (auto& character : path)
            if (character == L'/')
                character = L'\\';
        path.insert(0, L"Z:");
    }
    return path;
}

std::wstring programPath()
{
    return windowsPath(argument(0));
}

// Carries the question into findWindow and the answer back, through the one LPARAM that
// EnumWindows passes on. found must start null, as that is how the caller knows nothing matched.
struct WindowSearch {
    DWORD process;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK findWindow(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // TRUE goes on to the next window, FALSE ends the enumeration. EnumWindows then returns FALSE
    // as well, so waitForWindow goes by found and not by the return value.
    if (owner != search.process || !IsWindowVisible(window) || std::wstring(name) != search.className)
        return TRUE;
    search.found = window;
    return FALSE;
}

// Owns one running copy of the program. If the start fails, process_ stays empty and id_ zero, so
// a test must assert started() before it waits for anything.
class VelquarinProcess {
public:
    VelquarinProcess()
    {
        // The path is quoted because no application name is passed and a space could split it.
        // CreateProcessW may write to the command line, hence a modifiable string.
        std::wstring commandLine = L"\"" + programPath() + L"\" ignored arguments";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (CreateProcessW(
                nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
            process_.reset(started.hProcess);
            CloseHandle(started.hThread);
            id_ = started.dwProcessId;
        }
    }
    ~VelquarinProcess()
    {
        // A zero wait only asks whether the process still runs, as it does when a failed assertion
        // has left the test before closing it.
        if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.get(), 255);
    }

    bool started() const { return bool(process_); }

    // The first visible top-level window of the process with that class,
    // waiting up to 20 s for it.
    HWND waitForWindow(const wchar_t* className) const
    {
        // 400 tries 50 ms apart make the 20 s. The search is built anew for each try, with found
        // null.
        for (int tries = 0; tries < 400; ++tries) {
            WindowSearch search{id_, className, nullptr};
            EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
            if (search.found)
                return search.found;
            Sleep(50);
        }
        return nullptr;
    }

    // The exit status, waiting up to 20 s; STILL_ACTIVE when it runs on.
    DWORD waitForExit() const
    {
        // The result of the wait is not needed: after a timeout the exit code reads STILL_ACTIVE
        // (259), which is neither of the statuses the tests expect.
        WaitForSingleObject(process_.get(), 20000);
        DWORD status = STILL_ACTIVE;
        GetExitCodeProcess(process_.get(), &status);
        return status;
    }

private:
    UniqueKernelHandle process_;
    DWORD id_ = 0;
};

// WM_GETTEXT crosses processes; GetWindowText would not ask the control.
std::wstring textOf(HWND window)
{
    wchar_t text[256] = {};
    DWORD_PTR length = 0;
    // The limit of 5 s keeps a stuck program from hanging the test. If the message fails, text is
    // still zeros and the result is empty.
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length);
    return text;
}

std::wstring stringValue(const std::vector<BYTE>& record, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    // The block is named by language and code page in hexadecimal: 0410 is Italian and 04B0 is
    // 1200, the same pair the Translation value is checked for.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041004B0\\") + name;
    if (!VerQueryValueW(record.data(), path.c_str(), &value, &length) || !value)
        return L"(missing)";
    return static_cast<const wchar_t*>(value);
}

// The project's version, as the version record writes it in its texts ("2.05")
// and in its numbers (2.5.0.0).
struct ProjectVersion {
    unsigned major = 0, minor = 0, patch = 0;

    std::wstring text() const
    {
        wchar_t buffer[32] = {};
        // The minor number is padded to two digits, so 5 gives "2.05" and 12 gives "2.12"; the
        // patch number is left out.
        std::swprintf(buffer, 32, L"%u.%02u", major, minor);
        return buffer;
    }
    std::string quad() const
    {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + ".0";
    }
};

ProjectVersion projectVersion()
{
    ProjectVersion version;
    // Numbers that cannot be read stay 0, which the version test detects by its check of major.
    std::sscanf(argument(1).c_str(), "%u.%u.%u", &version.major, &version.minor, &version.patch);
    return version;
}

// Checks that later reads depend on are assertions, which end the test. fixed and translation
// point into record, so it must stay alive and keep its size until the end.
TEST(VersionRecord, IsVersion100OfAnApplicationForWindowsInItalian)
{
    const std::wstring path = programPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version record in " << toUtf8(path);
    std::vector<BYTE> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, record.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    WORD* translation = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // An entry is two WORDs, language then code page, so a second language would make this 8.
    ASSERT_EQ(length, 4u) << "one language only";
    EXPECT_EQ(translation[0], 0x0410);
    EXPECT_EQ(translation[1], 1200);

    EXPECT_EQ(stringValue(record, L"FileVersion"), L"1.00");
    EXPECT_EQ(stringValue(record, L"ProductVersion"), L"1.00");
    EXPECT_EQ(stringValue(record, L"ProductName"), L"Velquarin 2000");
    EXPECT_EQ(stringValue(record, L"CompanyName"), L"Tolbrena");
    EXPECT_EQ(stringValue(record, L"LegalCopyright"), L"Copyright (c) 2026 Tolbrena. All rights reserved.");
    // What Explorer's Details tab and Task Manager show for the program: each
    // says what it is.
    const std::map<std::wstring, std::wstring> descriptions{
        {L"Velquarin.exe", L"Velquarin 2000: volume serial numbers of drives C and D"},
        {L"velquarin-drives.exe", L"Velquarin 2000 drive list for the command line"},
    };
    // The record's own OriginalFilename picks the expected description, so the test need not be
    // told which of the two programs it was given.
    const auto described = descriptions.find(stringValue(record, L"OriginalFilename"));
    if (described == descriptions.end())
        ADD_FAILURE() << "OriginalFilename " << toUtf8(stringValue(record, L"OriginalFilename"));
    else
        EXPECT_EQ(stringValue(record, L"FileDescription"), described->second);

    // Made from the project's version, as the manifest and the zip's name are.
    const ProjectVersion version = projectVersion();
    ASSERT_NE(version.major, 0u) << "the project's version, as the second argument";
    // Each DWORD packs two 16-bit parts: 2.5.3 gives 2 << 16 | 5 = 0x00020005 here and 3 << 16 =
    // 0x00030000 below.
    EXPECT_EQ(fixed->dwFileVersionMS, version.major << 16 | version.minor);
    EXPECT_EQ(fixed->dwFileVersionLS, version.patch << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(stringValue(record, L"FileVersion"), version.text());
    EXPECT_EQ(stringValue(record, L"ProductVersion"), version.text());
}

// The program's resources, read as Explorer reads them: from the file.
class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loaded as a data file, the program is mapped without running its code, so these tests
        // need neither drives nor the scripting runtime.
        module_.reset(LoadLibraryExW(programPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(module_) << toUtf8(programPath());
    }

    // The bytes of one resource, in the language the program has them in.
    std::string bytesOf(const wchar_t* type, const wchar_t* name) const
    {
        const HRSRC found = FindResourceExW(module_.get(), type, name, MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN));
        const HGLOBAL loaded = found ? LoadResource(module_.get(), found) : nullptr;
        const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        // Copied by size, since the bytes may contain zeros, and because the locked pointer is
        // good only while module_ stays loaded.
        return bytes ? std::string(bytes, SizeofResource(module_.get(), found)) : std::string();
    }

    UniqueModule module_;
};

// A resource by its type, name and language; names and types as numbers.
using ResourceKey = std::tuple<UINT_PTR, UINT_PTR, WORD>;

// The innermost of three nested callbacks: addType lists a type's names, addName a name's
// languages, and this one stores the triple. found is the address of the caller's set, handed down
// as a LONG_PTR. For a resource identified by number, the pointer value is that number.
BOOL CALLBACK addLanguage(HMODULE, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR found)
{
    reinterpret_cast<std::set<ResourceKey>*>(found)->insert(
        {reinterpret_cast<UINT_PTR>(type), reinterpret_cast<UINT_PTR>(name), language});
    return TRUE;
}

BOOL CALLBACK addName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR found)
{
    EnumResourceLanguagesW(module, type, name, addLanguage, found);
    return TRUE;
}

BOOL CALLBACK addType(HMODULE module, LPWSTR type, LONG_PTR found)
{
    EnumResourceNamesW(module, type, addName, found);
    return TRUE;
}

TEST_F(Resources, AreAllItalianLikeTheVersionRecordsStringBlock)
{
    std::set<ResourceKey> found;
    EnumResourceTypesW(module_.get(), addType, reinterpret_cast<LONG_PTR>(&found));
    std::set<UINT_PTR> types;
    for (const auto& [type, name, language] : found) {
        EXPECT_EQ(language, 0x0410) << "resource type " << type << ", name " << name;
        types.insert(type);
    }
    const std::set<UINT_PTR> expected{3 /* RT_ICON */, 9 /* RT_ACCELERATOR */, 10 /* RT_RCDATA */,
        14 /* RT_GROUP_ICON */, 16 /* RT_VERSION */, 24 /* RT_MANIFEST */};
    // Comparing whole sets catches missing and additional types alike, and fails if the
    // enumeration found nothing and the loop checked nothing.
    EXPECT_EQ(types, expected);
}

#pragma pack(push, 2)
// An entry as it lies in the resource, 14 bytes long. Without the packing the DWORD would round
// the structure up to 16, and entries after the first would be read from wrong offsets.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitsPerPixel;
    DWORD size;
    WORD id;
};
#pragma pack(pop)

TEST_F(Resources, FirstIconGroupIsThePhotographsIconFrom16To256PixelsTheLargestAsPng)
{
    // Explorer shows the first group: the lowest number.
    const std::string group = bytesOf(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), 6u) << "no icon group 1";
    // The count is the third WORD of a 6-byte header. Five images need 6 + 5 * 14 = 76 bytes; the
    // size check keeps the loop's reads inside the group.
    const WORD count = *reinterpret_cast<const WORD*>(group.data() + 4);
    ASSERT_EQ(group.size(), 6 + count * sizeof(IconGroupEntry));
    std::vector<int> sizes;
    std::string largest;
    for (WORD index = 0; index < count; ++index) {
        IconGroupEntry entry{};
        std::memcpy(&entry, group.data() + 6 + index * sizeof entry, sizeof entry);
        // A byte cannot hold 256, so the format writes that width as 0.
        sizes.push_back(entry.width == 0 ? 256 : entry.width);
        EXPECT_EQ(entry.bitsPerPixel, 32) << "with an alpha channel";
        // The group only describes its images; the picture is a separate icon resource, found by
        // the entry's id.
        if (entry.width == 0)
            largest = bytesOf(MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(entry.id));
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));
    EXPECT_EQ(largest.substr(0, 8), "\x89PNG\r\n\x1a\n");

    // The same picture as the Linux program's icon.
    std::ifstream linuxIcon(argument(2), std::ios::binary);
    ASSERT_TRUE(linuxIcon) << "the Linux icon, as the third argument";
    const std::string linuxBytes((std::istreambuf_iterator<char>(linuxIcon)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(largest == linuxBytes) << "the 256-pixel image is the Linux icon's PNG";
}

TEST_F(Resources, ManifestAsksForCommonControls6AndNamesTheWindowsVersionsAfterXp)
{
    const std::string manifest = bytesOf(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty());
    // These are searches for exact text, so a change of attribute order or spacing fails too.
    EXPECT_NE(manifest.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"), std::string::npos);
    EXPECT_NE(
        manifest.find(R"(name="Tolbrena.Velquarin" version=")" + projectVersion().quad() + '"'), std::string::npos)
        << "the project's version";
    for (const char* windows : {"e2011457-1546-43c5-a5fe-008deee3d3f0" /* Vista */,
             "35138b9a-5d96-4fbd-8e2d-a2440225f93a" /* 7 */, "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38" /* 8 */,
             "1f676c76-80e1-4239-95bb-83d0f6d0da78" /* 8.1 */, "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a" /* 10, 11 */})
        EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"{") + windows + "}\"/>"), std::string::npos) << windows;
    EXPECT_NE(manifest.find("<dpiAware"), std::string::npos);
}

// The name a screen reader, another process, reads for a control.
std::wstring accessibleNameOf(HWND control)
{
    com::ComPtr<IAccessible> object;
    if (FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, object.putVoid())) || !object)
        return L"(no accessible object)";
    VARIANT self;
    VariantInit(&self);
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT result = object->get_accName(self, &name);
    const UniqueBstr owned(name);
    if (FAILED(result) || !name)
        return L"(no name)";
    return {name, SysStringLen(name)};
}

TEST(ExeWithDrives, ShowsTheSerialsOfCAndDUntilClosed)
{
    VelquarinProcess velquarin;
    ASSERT_TRUE(velquarin.started()) << toUtf8(programPath());
    const HWND form = velquarin.waitForWindow(L"VelquarinForm1");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(textOf(form), L"Velquarin 2000 - Tolbrena");
    // The boxes are told apart by their order among the form's children: the first Edit, then the
    // next one after it.
    const HWND text1 = FindWindowExW(form, nullptr, L"Edit", nullptr);
    const HWND text2 = FindWindowExW(form, text1, L"Edit", nullptr);
    // Waits up to 10 s for the first box to lose its initial text; after that the comparisons
    // below fail by themselves.
    for (int tries = 0; tries < 200 && textOf(text1) == L"Text1"; ++tries)
        Sleep(50);
    // 0x1234ABCD in decimal; the second is 0x89ABCDEF as a signed 32-bit number, 2309737967 -
    // 4294967296.
    EXPECT_EQ(textOf(text1), L"305441741");
    EXPECT_EQ(textOf(text2), L"-1985229329");
    EXPECT_EQ(accessibleNameOf(text1), L"Serial number of drive C");
    EXPECT_EQ(accessibleNameOf(text2), L"Serial number of drive D");
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(velquarin.waitForExit(), 0u);
}

TEST(ExeWithoutScriptingRuntime, ShowsOneMessageBoxThenExitsWithFailure)
{
    VelquarinProcess velquarin;
    ASSERT_TRUE(velquarin.started()) << toUtf8(programPath());
    // #32770 is the system's window class for dialogs, message boxes included.
    const HWND box = velquarin.waitForWindow(L"#32770");
    ASSERT_NE(box, nullptr);
    const HWND form = velquarin.waitForWindow(L"VelquarinForm1");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), form);
    EXPECT_EQ(textOf(box), L"Velquarin 2000");
    // 0xFFFF is the id of the text control in a message box.
    const std::wstring message = textOf(GetDlgItem(box, 0xFFFF));
    EXPECT_NE(message.find(L"0x80070005"), std::wstring::npos) << toUtf8(message);
    const HWND text1 = FindWindowExW(form, nullptr, L"Edit", nullptr);
    EXPECT_EQ(textOf(text1), L"Text1");
    // Has the effect of pressing OK. A second box would keep the process running, and waitForExit
    // would then return STILL_ACTIVE instead of 1.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(velquarin.waitForExit(), 1u) << "one box, then the end";
}

} // namespace
} // namespace velquarin::win32
