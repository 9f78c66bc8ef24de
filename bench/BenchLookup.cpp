// The drive lookup over the Linux drive service on generated mount tables of
// growing size, and on a mount table file given as the first argument.
#include "MountTableGenerator.h"

#include "drives/DriveSerialLookup.h"

#include <benchmark/benchmark.h>
#include <iostream>

namespace {

using velquarin::DriveSerialLookup;
using velquarin::linuxDriveServiceFactory;
using velquarin::bench::BenchSystem;

void lookupOnGeneratedTable(benchmark::State& state)
{
    const BenchSystem system;
    system.useTable(velquarin::bench::generatedMountTable(static_cast<std::size_t>(state.range(0))));
    const DriveSerialLookup lookup(linuxDriveServiceFactory(system.roots()));
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(lookupOnGeneratedTable)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void lookupOnTableFile(benchmark::State& state, std::string file)
{
    const BenchSystem system;
    system.useTableFile(file);
    const DriveSerialLookup lookup(linuxDriveServiceFactory(system.roots()));
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup());
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc > 2) {
        std::cerr << "usage: " << argv[0] << " [benchmark options] [MOUNTINFO_FILE]\n";
        return 2;
    }
    if (argc == 2)
        benchmark::RegisterBenchmark("lookupOnTableFile", lookupOnTableFile, std::string(argv[1]))
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
