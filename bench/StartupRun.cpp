// Starts two programs by turns and reports, for each, the median time from
// exec to its exit (and its quartiles), the processor time it used (user and
// system) and its peak resident memory, and the ratios of the first to the
// second. Used by compare-startup.sh; see there.
//   startup_run [--runs N] PROGRAM BASELINE
#include <sys/resource.h>
#include <sys/wait.h>

#include <spawn.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double milliseconds;
    double cpuMilliseconds;
    double peakMebibytes;
};

// Seconds and microseconds joined: 1 s and 250000 us give 1250.0.
double milliseconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

// Reads errno for the message, so nothing that may change it can come between the failed call and
// this one.
[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Times one run from just before the spawn until wait4() has reaped the child. A run that is
// killed or ends with another status than 0 throws, so its figures never reach the medians.
Sample runOnce(const std::string& program)
{
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn() returns its error code instead of setting errno, so the code is copied there
    // for fail().
    if (const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ); error != 0) {
        errno = error;
        fail("cannot start " + program);
    }
    int status = 0;
    rusage usage{};
    // wait4() gives the usage of this child by itself; getrusage(RUSAGE_CHILDREN) would add up the
    // processor time of all the runs so far.
    if (wait4(pid, &status, 0, &usage) != pid)
        fail("wait4");
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " did not end with status 0");
    // Linux gives ru_maxrss in KiB, so dividing by 1024 makes MiB.
    return {std::chrono::duration<double, std::milli>(end - start).count(),
        milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Interpolates between the two nearest ranks of a sorted copy. With 41 values, fraction 0.25 falls
// on position 10, the 11th smallest; with 4 values, 0.5 falls on 1.5, halfway between the second
// and the third. The values must not be empty, or size() - 1 wraps around; main() ensures this by
// refusing fewer than one run.
double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double position = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    // Stays on the last value when there is none above it, as with a single run.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

struct Summary {
    double medianMs;
    double lowerMs;
    double upperMs;
    double medianCpuMs;
    double medianMebibytes;
};

Summary summarise(const std::vector<Sample>& samples)
{
    std::vector<double> times;
    std::vector<double> cpu;
    std::vector<double> peaks;
    for (const Sample& sample : samples) {
        times.push_back(sample.milliseconds);
        cpu.push_back(sample.cpuMilliseconds);
        peaks.push_back(sample.peakMebibytes);
    }
    return {percentile(times, 0.5), percentile(times, 0.25), percentile(times, 0.75), percentile(cpu, 0.5),
        percentile(peaks, 0.5)};
}

// Counts newlines, or returns -1 if the table cannot be opened; the figure is only printed, so the
// runs go on either way.
int mountTableLines()
{
    FILE* table = std::fopen("/proc/self/mountinfo", "r");
    if (table == nullptr)
        return -1;
    int lines = 0;
    for (int c = std::fgetc(table); c != EOF; c = std::fgetc(table))
        lines += c == '\n';
    std::fclose(table);
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 41;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else
            programs.push_back(argument);
    }
    // atoi() gives 0 for text that is not a number, so that ends here too.
    if (programs.size() != 2 || runs < 1) {
        std::fprintf(stderr, "usage: %s [--runs N] PROGRAM BASELINE\n", argv[0]);
        return 2;
    }
    try {
        std::printf("mount table: %d lines\n", mountTableLines());
        // Warm the page cache for both, then alternate, swapping the order
        // every round so that neither always runs right after the other.
        for (const std::string& program : programs)
            for (int i = 0; i < 2; ++i)
                runOnce(program);
        // Index 0 is the program and 1 the baseline, whichever of them runs first in a round.
        std::vector<Sample> samples[2];
        for (int i = 0; i < runs; ++i) {
            const int first = i % 2;
            samples[first].push_back(runOnce(programs[first]));
            samples[1 - first].push_back(runOnce(programs[1 - first]));
        }
        const Summary program = summarise(samples[0]);
        const Summary baseline = summarise(samples[1]);
        for (int i = 0; i < 2; ++i) {
            const Summary& s = i == 0 ? program : baseline;
            std::printf("%-9s %7.2f ms (quartiles %.2f to %.2f)  cpu %6.2f ms  peak %6.2f MiB  %s\n",
                i == 0 ? "program" : "baseline", s.medianMs, s.lowerMs, s.upperMs, s.medianCpuMs, s.medianMebibytes,
                programs[i].c_str());
        }
        // Below 1 means that the program took less than the baseline.
        std::printf("ratio     time %.3f  cpu %.3f  peak memory %.3f  (medians of %d runs each)\n",
            program.medianMs / baseline.medianMs, program.medianCpuMs / baseline.medianCpuMs,
            program.medianMebibytes / baseline.medianMebibytes, runs);
    } catch (const std::exception& error) {
        // One failed run ends the whole comparison, with no summary of the rounds before it.
        std::fprintf(stderr, "startup_run: %s\n", error.what());
        return 1;
    }
    return 0;
}
