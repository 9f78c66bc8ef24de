#include "TestArguments.h"
#include "drives/windows/WideText.h"
#include "window/win32/UniqueHandles.h"

#include <windows.h>
#include <winver.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Velquarin.exe itself, given as the first argument (a Unix path, reached
// through Wine's drive Z:), started as a process of its own in a prefix
// prepared by wine-run.sh.
namespace velquarin::win32 {
namespace {

inline void closeKernelHandle(HANDLE handle) noexcept
{
    CloseHandle(handle);
}
using UniqueKernelHandle = UniqueHandle<HANDLE, closeKernelHandle>;

std::wstring programPath()
{
    if (testing::testArguments.empty())
        return {};
    std::wstring path = toWide(testing::testArguments.front());
    if (!path.empty() && path.front() == L'/') {
        for (auto& character : path)
            if (character == L'/')
                character = L'\\';
        path.insert(0, L"Z:");
    }
    return path;
}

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
    if (owner != search.process || !IsWindowVisible(window) || std::wstring(name) != search.className)
        return TRUE;
    search.found = window;
    return FALSE;
}

class VelquarinProcess {
public:
    VelquarinProcess()
    {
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
        if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.get(), 255);
    }

    bool started() const { return bool(process_); }

    // The first visible top-level window of the process with that class,
    // waiting up to 20 s for it.
    HWND waitForWindow(const wchar_t* className) const
    {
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
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length);
    return text;
}

std::wstring stringValue(const std::vector<BYTE>& record, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041004B0\\") + name;
    if (!VerQueryValueW(record.data(), path.c_str(), &value, &length) || !value)
        return L"(missing)";
    return static_cast<const wchar_t*>(value);
}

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
    ASSERT_EQ(length, 4u) << "one language only";
    EXPECT_EQ(translation[0], 0x0410);
    EXPECT_EQ(translation[1], 1200);

    EXPECT_EQ(stringValue(record, L"FileVersion"), L"1.00");
    EXPECT_EQ(stringValue(record, L"ProductVersion"), L"1.00");
    EXPECT_EQ(stringValue(record, L"ProductName"), L"Velquarin 2000");
    EXPECT_EQ(stringValue(record, L"CompanyName"), L"Tolbrena");
}

TEST(ExeWithDrives, ShowsTheSerialsOfCAndDUntilClosed)
{
    VelquarinProcess velquarin;
    ASSERT_TRUE(velquarin.started()) << toUtf8(programPath());
    const HWND form = velquarin.waitForWindow(L"VelquarinForm1");
    ASSERT_NE(form, nullptr);
    const HWND text1 = FindWindowExW(form, nullptr, L"Edit", nullptr);
    const HWND text2 = FindWindowExW(form, text1, L"Edit", nullptr);
    for (int tries = 0; tries < 200 && textOf(text1) == L"Text1"; ++tries)
        Sleep(50);
    EXPECT_EQ(textOf(text1), L"305441741");
    EXPECT_EQ(textOf(text2), L"-1985229329");
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(velquarin.waitForExit(), 0u);
}

TEST(ExeWithoutScriptingRuntime, ShowsOneMessageBoxThenExitsWithFailure)
{
    VelquarinProcess velquarin;
    ASSERT_TRUE(velquarin.started()) << toUtf8(programPath());
    const HWND box = velquarin.waitForWindow(L"#32770");
    ASSERT_NE(box, nullptr);
    const HWND form = velquarin.waitForWindow(L"VelquarinForm1");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), form);
    const std::wstring message = textOf(GetDlgItem(box, 0xFFFF));
    EXPECT_NE(message.find(L"0x80070005"), std::wstring::npos) << toUtf8(message);
    const HWND text1 = FindWindowExW(form, nullptr, L"Edit", nullptr);
    EXPECT_EQ(textOf(text1), L"Text1");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(velquarin.waitForExit(), 1u) << "one box, then the end";
}

} // namespace
} // namespace velquarin::win32
