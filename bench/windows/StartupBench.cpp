// Start-up of programs against a baseline: the time from starting the
// process until its window shows text other than the initial "Text1" in both
// fields (the serials, for Velquarin.exe), and the process's peak working
// set then. The programs take turns, the order shifting every round, and
// each one's medians are compared with the baseline's; the middle half of
// each one's rounds tells how far to trust them on a busy machine.
// Usage: bench_startup.exe ROUNDS PROGRAM... BASELINE   (Unix or Windows paths)
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring windowsPath(const char* path)
{
    std::wstring wide(path, path + std::strlen(path));
    if (!wide.empty() && wide.front() == L'/') {
        std::replace(wide.begin(), wide.end(), L'/', L'\\');
        wide.insert(0, L"Z:");
    }
    return wide;
}

struct Search {
    DWORD process;
    HWND found;
};

std::wstring textOf(HWND window)
{
    wchar_t text[64] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000, &length);
    return text;
}

// A visible window of the process whose two edit fields both show their
// final text.
BOOL CALLBACK findShown(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.process || !IsWindowVisible(window))
        return TRUE;
    const HWND first = FindWindowExW(window, nullptr, L"Edit", nullptr);
    const HWND second = first ? FindWindowExW(window, first, L"Edit", nullptr) : nullptr;
    if (!second || textOf(first) == L"Text1" || textOf(second) == L"Text1")
        return TRUE;
    search.found = window;
    return FALSE;
}

struct Run {
    double milliseconds;
    double peakMegabytes;
};

double now()
{
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool runOnce(const std::wstring& program, Run& run)
{
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const double start = now();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    Search search{started.dwProcessId, nullptr};
    for (int tries = 0; tries < 20000 && !search.found; ++tries) {
        EnumWindows(findShown, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(1);
    }
    run.milliseconds = now() - start;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(started.hProcess, &memory, sizeof memory);
    run.peakMegabytes = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
    if (search.found)
        PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(started.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(started.hProcess, 1);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return search.found != nullptr;
}

// The value below which the given fraction of the values lie, between the
// two nearest where it falls between them.
double quantile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double at = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

double median(const std::vector<double>& values)
{
    return quantile(values, 0.5);
}

std::string nameOf(const char* path)
{
    std::string name(path);
    const auto slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_startup ROUNDS PROGRAM... BASELINE\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::size_t count = static_cast<std::size_t>(argc - 2);
    std::vector<std::wstring> programs;
    std::vector<std::string> names;
    for (int index = 2; index < argc; ++index) {
        programs.push_back(windowsPath(argv[index]));
        names.push_back(nameOf(argv[index]));
    }
    std::vector<std::vector<double>> times(count), peaks(count);
    for (const auto& program : programs) {
        Run warmUp{};
        runOnce(program, warmUp);
    }
    for (int round = 0; round < rounds; ++round)
        for (std::size_t turn = 0; turn < count; ++turn) {
            const std::size_t which = (static_cast<std::size_t>(round) + turn) % count;
            Run run{};
            if (!runOnce(programs[which], run)) {
                std::fprintf(stderr, "%s did not show its window\n", names[which].c_str());
                return 1;
            }
            times[which].push_back(run.milliseconds);
            peaks[which].push_back(run.peakMegabytes);
            std::printf("round %2d  %-28s %8.1f ms  %6.2f MB peak working set\n", round + 1, names[which].c_str(),
                run.milliseconds, run.peakMegabytes);
        }
    const std::size_t baseline = count - 1;
    for (std::size_t which = 0; which < count; ++which)
        std::printf("median    %-28s %8.1f ms  %6.2f MB   %.3f x and %.3f x the baseline's\n", names[which].c_str(),
            median(times[which]), median(peaks[which]), median(times[which]) / median(times[baseline]),
            median(peaks[which]) / median(peaks[baseline]));
    for (std::size_t which = 0; which < count; ++which)
        std::printf("middle    %-28s %5.1f-%.1f ms  %5.2f-%.2f MB   half of the rounds\n", names[which].c_str(),
            quantile(times[which], 0.25), quantile(times[which], 0.75), quantile(peaks[which], 0.25),
            quantile(peaks[which], 0.75));
    return 0;
}
