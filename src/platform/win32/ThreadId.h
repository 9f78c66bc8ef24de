#pragma once

#include <windows.h>

namespace velquarin::xp {

// GetThreadId, which kernel32 has from Vista on: GCC 13 and later's runtime
// (win32 thread model) imports it, and XP would refuse to load a program that
// does. Every Windows program links ThreadId.cpp, which gives the runtime this
// function in the import's place: kernel32's own where there is one, else the
// thread's id as ntdll reports it.
DWORD WINAPI threadId(HANDLE thread) noexcept;

// The id from NtQueryInformationThread, as on XP; 0 when it has none.
DWORD threadIdFromNtdll(HANDLE thread) noexcept;

} // namespace velquarin::xp
