#include "platform/win32/ThreadId.h"

#include "platform/win32/Exported.h"

namespace velquarin::xp {
namespace {

// NtQueryInformationThread's ThreadBasicInformation, as ntdll has it on every
// Windows since NT; the Windows headers do not declare it.
struct ClientId {
    HANDLE process;
    HANDLE thread;
};
struct ThreadBasicInformation {
    LONG exitStatus;
    void* environmentBlock;
    ClientId clientId;
    ULONG_PTR affinityMask;
    LONG priority;
    LONG basePriority;
};
constexpr ULONG threadBasicInformation = 0;
using QueryInformationThread = LONG(NTAPI*)(HANDLE, ULONG, void*, ULONG, ULONG*);
using GetThreadIdFunction = DWORD(WINAPI*)(HANDLE);

} // namespace

DWORD threadIdFromNtdll(HANDLE thread) noexcept
{
    const auto query
        = win32::exported<QueryInformationThread>(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread");
    ThreadBasicInformation information{};
    if (!query || query(thread, threadBasicInformation, &information, sizeof information, nullptr) < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(information.clientId.thread));
}

DWORD WINAPI threadId(HANDLE thread) noexcept
{
    if (const auto own = win32::exported<GetThreadIdFunction>(GetModuleHandleW(L"kernel32.dll"), "GetThreadId"))
        return own(thread);
    return threadIdFromNtdll(thread);
}

} // namespace velquarin::xp

// The pointer through which the runtime calls GetThreadId, under the name
// (32-bit Windows' decoration) of the one kernel32's import library would
// otherwise give, with no import behind it.
static_assert(sizeof(void*) == 4, "__imp__GetThreadId@4 is the import's name on 32-bit Windows");
extern "C" DWORD(WINAPI* const velquarinGetThreadIdImport)(HANDLE) asm("__imp__GetThreadId@4");
extern "C" DWORD(WINAPI* const velquarinGetThreadIdImport)(HANDLE) = velquarin::xp::threadId;
