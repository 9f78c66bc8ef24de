#include "platform/win32/ThreadId.h"

#include <gtest/gtest.h>

// The programs' stand-in for GetThreadId, with kernel32's own (Wine, as on
// Vista and later) and with ntdll's answer only, as on XP.

namespace velquarin::xp {
namespace {

DWORD WINAPI returnAtOnce(void*)
{
    return 0;
}

TEST(ThreadId, OfTheCurrentThread)
{
    EXPECT_EQ(threadId(GetCurrentThread()), GetCurrentThreadId());
    EXPECT_EQ(threadIdFromNtdll(GetCurrentThread()), GetCurrentThreadId());
}

TEST(ThreadId, OfAnotherThread)
{
    DWORD id = 0;
    const HANDLE thread = CreateThread(nullptr, 0, returnAtOnce, nullptr, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(threadId(thread), id);
    EXPECT_EQ(threadIdFromNtdll(thread), id);
    ResumeThread(thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

TEST(ThreadId, OfNoThreadIsZero)
{
    SetLastError(0);
    EXPECT_EQ(threadIdFromNtdll(nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(threadId(nullptr), 0u);
}

} // namespace
} // namespace velquarin::xp
