// The drive lookup against its floor, in one run: libmount parsing the same
// mount table whole (and freeing it), and a plain read of the table. On
// generated tables of growing size, and on mount table files given as
// arguments; /proc/self/mountinfo is looked up as the program does, through
// the system's own sysfs and udev. Ends with the ratios of the three.
#include "MountTableGenerator.h"

#include "drives/DriveSerialLookup.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <libmount/libmount.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using velquarin::DriveSerialLookup;
using velquarin::linuxDriveServiceFactory;
using velquarin::LinuxSystemRoots;
using velquarin::test::FixtureTree;

std::size_t readWhole(const char* file)
{
    const int fd = open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(std::string("cannot open ") + file);
    static char buffer[64 * 1024];
    std::size_t total = 0;
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        total += static_cast<std::size_t>(got);
    close(fd);
    return total;
}

int parseWithLibmount(const char* file)
{
    libmnt_table* table = mnt_new_table();
    const int rc = mnt_table_parse_file(table, file);
    const int entries = mnt_table_get_nents(table);
    mnt_unref_table(table);
    if (rc != 0)
        throw std::runtime_error(std::string("libmount cannot parse ") + file);
    return entries;
}

// One mount table, as a file and as the roots that the lookup reads.
struct Table {
    std::string label;
    std::string file;
    LinuxSystemRoots roots;
    std::shared_ptr<FixtureTree> system;
};

void registerTable(const Table& table)
{
    benchmark::RegisterBenchmark(("read/" + table.label).c_str(), [table](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(readWhole(table.file.c_str()));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("libmount/" + table.label).c_str(), [table](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(parseWithLibmount(table.file.c_str()));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("lookup/" + table.label).c_str(), [table](benchmark::State& state) {
        const DriveSerialLookup lookup(linuxDriveServiceFactory(table.roots));
        for (auto _ : state)
            benchmark::DoNotOptimize(lookup());
    })->Unit(benchmark::kMillisecond);
}

Table generatedTable(std::size_t entries)
{
    auto system = std::make_shared<FixtureTree>();
    velquarin::bench::addRootDisk(*system);
    system->writeMountTableText(velquarin::bench::generatedMountTable(entries));
    const auto roots = system->roots();
    return {std::to_string(entries), (roots.proc / "self/mountinfo").string(), roots, system};
}

Table fileTable(const std::string& file)
{
    if (file == "/proc/self/mountinfo")
        return {file, file, LinuxSystemRoots{}, nullptr};
    auto system = std::make_shared<FixtureTree>();
    velquarin::bench::addRootDisk(*system);
    velquarin::bench::linkMountTable(*system, file);
    return {file, file, system->roots(), system};
}

// Whether a run ended without a time of its own: Google Benchmark 1.7
// (Debian 12) says so as error_occurred, 1.8 and later (Debian 13) as skipped.
template <typename Run>
bool hasNoTime(const Run& run)
{
    if constexpr (requires { run.skipped; })
        return run.skipped != decltype(run.skipped){};
    else
        return run.error_occurred;
}

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // One run each, or with --benchmark_repetitions their median.
        for (const auto& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((single || median) && !hasNoTime(run))
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void printRatios(const std::vector<Table>& tables) const
    {
        std::printf("\n%-28s %14s %14s %14s\n", "table", "lookup/libmount", "lookup/read", "libmount/read");
        for (const auto& table : tables) {
            const auto time = [&](const std::string& kind) {
                const auto found = times_.find(kind + "/" + table.label);
                return found == times_.end() ? 0.0 : found->second;
            };
            const double read = time("read"), libmount = time("libmount"), lookup = time("lookup");
            if (read > 0 && libmount > 0 && lookup > 0)
                std::printf("%-28s %14.3f %14.3f %14.3f\n", table.label.c_str(), lookup / libmount, lookup / read,
                    libmount / read);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<Table> tables;
    for (const std::size_t entries : {1000u, 10000u, 50000u, 100000u})
        tables.push_back(generatedTable(entries));
    for (int index = 1; index < argc; ++index)
        tables.push_back(fileTable(argv[index]));
    for (const auto& table : tables)
        registerTable(table);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(tables);
    benchmark::Shutdown();
    return 0;
}
