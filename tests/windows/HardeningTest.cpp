#include "platform/win32/UniqueHandles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

// The compiler's hardening as the project builds its programs, at work under
// Wine: this program, compiled with the same flags, starts itself again to
// write past the end of an eight-byte buffer on its stack, and the copy must
// be ended before the function that holds the buffer returns. An overrun the
// compiler can see against the buffer's size is caught at the call by the
// fortified memset; one through a pointer it cannot see through, by the stack
// guard when the function returns. Both end the process at once: libssp by an
// illegal instruction, MinGW-w64's own handler by a fast fail.
namespace velquarin::win32 {
namespace {

constexpr DWORD endedByLibssp = 0xC000001D; // STATUS_ILLEGAL_INSTRUCTION
constexpr DWORD endedByFastFail = 0xC0000409; // STATUS_STACK_BUFFER_OVERRUN

// Keeps the compiler from dropping writes nothing reads.
void keep(char* bytes)
{
    asm volatile("" : : "r"(bytes) : "memory");
}

[[gnu::noinline]] void fortifiedOverrun(std::size_t count)
{
    char buffer[8];
    std::memset(buffer, 'x', count);
    keep(buffer);
}

[[gnu::noinline]] void hiddenOverrun(std::size_t count)
{
    char buffer[8];
    char* volatile target = buffer;
    for (std::size_t index = 0; index < count; ++index)
        target[index] = 'x';
    keep(buffer);
}

// The exit status of this program started again with the arguments:
// 0xFFFFFFFF when it did not start, STILL_ACTIVE when it ran on for 20 s.
DWORD exitStatusOfCopy(const std::string& arguments)
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring commandLine
        = L"\"" + std::wstring(program) + L"\" " + std::wstring(arguments.begin(), arguments.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return 0xFFFFFFFF;
    const UniqueKernelHandle process(started.hProcess);
    CloseHandle(started.hThread);
    if (WaitForSingleObject(process.get(), 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 255);
        return STILL_ACTIVE;
    }
    DWORD status = STILL_ACTIVE;
    GetExitCodeProcess(process.get(), &status);
    return status;
}

struct Overrun {
    const char* arguments;
    std::set<DWORD> statuses;
};

TEST(Hardening, AnOverrunOfAStackBufferEndsTheProgramBeforeItReturns)
{
    const std::set<DWORD> stopped{endedByLibssp, endedByFastFail};
    const Overrun cases[] = {
        {"overrun fortified 8", {0}},
        {"overrun fortified 9", stopped},
        {"overrun hidden 8", {0}},
        // Far enough to reach the guard past the frame's padding; without it,
        // the return address is overwritten and the program crashes instead.
        {"overrun hidden 64", stopped},
    };
    for (const auto& overrun : cases) {
        const DWORD status = exitStatusOfCopy(overrun.arguments);
        EXPECT_TRUE(overrun.statuses.contains(status))
            << "\"" << overrun.arguments << "\" ended with status 0x" << std::hex << status;
    }
}

} // namespace
} // namespace velquarin::win32

// "overrun fortified|hidden COUNT" is the copy's work: it returns 0 when the
// overrun goes unnoticed.
int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "overrun") == 0) {
        const auto count = static_cast<std::size_t>(std::strtoul(argv[3], nullptr, 10));
        if (std::strcmp(argv[2], "fortified") == 0)
            velquarin::win32::fortifiedOverrun(count);
        else
            velquarin::win32::hiddenOverrun(count);
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
