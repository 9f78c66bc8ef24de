#include "tool/win32/CommandLine.h"

#include "platform/win32/UniqueHandles.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <shellapi.h>

#include <new>

namespace velquarin::win32 {

std::vector<std::string> commandLineArguments()
{
    int count = 0;
    const UniqueHandle<LPWSTR*, LocalFree> words(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!words)
        throw std::bad_alloc();
    std::vector<std::string> arguments;
    for (int index = 1; index < count; ++index)
        arguments.push_back(toUtf8(words.get()[index]));
    return arguments;
}

} // namespace velquarin::win32
