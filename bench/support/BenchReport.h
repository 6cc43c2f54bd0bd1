// What every benchmark of the program shares: the folder sizes it runs on, one folder of
// each size kept for the whole run, and the report of the window's time beside the bare
// system calls.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "BenchFolder.h"

namespace morvane::bench {

// Folders of 1,000, 10,000 and 100,000 entries, timed by hand, in milliseconds, with
// the growth fitted against the count.
inline void OverFolderSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
}

// One folder per size, made once: filling 100,000 files costs more than a listing.
inline BenchFolder& FolderOf(int count) {
    static std::map<int, std::unique_ptr<BenchFolder>> folders;
    auto& folder = folders[count];
    if (!folder) {
        folder = std::make_unique<BenchFolder>(count);
    }
    return *folder;
}

// The baseline's time per iteration and the window's time as a multiple of it.
inline void ReportRatio(benchmark::State& state, double windowSeconds, double bareSeconds,
                        int count) {
    state.counters["baseline_ms"] =
        benchmark::Counter(bareSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = windowSeconds / bareSeconds;
    state.SetComplexityN(count);
}

}  // namespace morvane::bench
