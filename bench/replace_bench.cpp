// Forming the new names of 100,000 entries with the find-and-replace rule, as a re-plan
// after a keystroke does, beside a bare loop doing the same string work with
// std::string's find and replace. Once with a literal search, once with a simple
// regular expression. The rule is compiled once, outside the timing, as the plan keeps it.
//   build/bench/replace_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only
// Reports the rule's wall time, the bare loop's (baseline_ms) and their ratio, the same
// in processor time of the thread (cpu_ms, baseline_cpu_ms, ratio_cpu), and the load
// average over the last minute when the run ended (load1); the repetitions give the
// spread.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ReplaceRule.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Names as a camera and a copy leave them: "IMG_00001 写真.jpg".
std::vector<std::string> CameraNames(int count) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "IMG_%05d \xe5\x86\x99\xe7\x9c\x9f.jpg", i);
        names.emplace_back(name);
    }
    return names;
}

// "IMG_" becomes "写真_" in the part before the last dot.
void BareLiteral(const std::string& name, std::string& newName) {
    const std::size_t dot = name.rfind('.');
    const std::size_t base = dot == std::string::npos || dot == 0 ? name.size() : dot;
    newName.clear();
    std::size_t copied = 0;
    for (std::size_t at = name.find("IMG_"); at != std::string::npos && at + 4 <= base;
         at = name.find("IMG_", copied)) {
        newName.append(name, copied, at - copied).append("\xe5\x86\x99\xe7\x9c\x9f_");
        copied = at + 4;
    }
    newName.append(name, copied);
}

// ^IMG_(\d+) becomes photo-$1 in the part before the last dot.
void BareRegex(const std::string& name, std::string& newName) {
    const std::size_t dot = name.rfind('.');
    const std::size_t base = dot == std::string::npos || dot == 0 ? name.size() : dot;
    if (name.compare(0, 4, "IMG_") != 0) {
        newName.assign(name);
        return;
    }
    std::size_t end = 4;
    while (end < base && name[end] >= '0' && name[end] <= '9') {
        ++end;
    }
    if (end == 4) {
        newName.assign(name);
        return;
    }
    newName.assign("photo-").append(name, 4, end - 4).append(name, end);
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Wall time, which the budget is about, and the thread's processor time, which other
// builds on a shared machine disturb less.
struct Timer {
    double wall = 0;
    double cpu = 0;
    Clock::time_point wallStart;
    double cpuStart = 0;

    void Start() {
        wallStart = Clock::now();
        cpuStart = ThreadSeconds();
    }
    double Stop() {
        cpu += ThreadSeconds() - cpuStart;
        const double seconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
        wall += seconds;
        return seconds;
    }
};

void ReportLoad(benchmark::State& state) {
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) {
        state.counters["load1"] = load[0];
    }
}

void Measure(benchmark::State& state, const ReplaceOptions& options,
             void (*bare)(const std::string&, std::string&)) {
    const std::vector<std::string> names = CameraNames(static_cast<int>(state.range(0)));
    const ReplaceRule rule(options);
    if (rule.Error()) {
        state.SkipWithError(rule.Error()->message.c_str());
        return;
    }
    std::string newName;
    std::string bareName;
    Timer ruleTime;
    Timer bareTime;
    for (auto _ : state) {
        bareTime.Start();
        for (const std::string& name : names) {
            bare(name, bareName);
            benchmark::DoNotOptimize(bareName.data());
        }
        bareTime.Stop();
        ruleTime.Start();
        for (const std::string& name : names) {
            if (rule.FormName(name, newName) != ReplaceOutcome::Formed) {
                state.SkipWithError("a name was not formed");
                return;
            }
            benchmark::DoNotOptimize(newName.data());
        }
        state.SetIterationTime(ruleTime.Stop());
    }
    // The two loops must agree, or the comparison means nothing.
    for (const std::string& name : {names.front(), names.back()}) {
        rule.FormName(name, newName);
        bare(name, bareName);
        if (newName != bareName) {
            state.SkipWithError(("the rule formed " + newName + ", the loop " + bareName).c_str());
            return;
        }
    }
    state.counters["baseline_ms"] =
        benchmark::Counter(bareTime.wall * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ruleTime.wall / bareTime.wall;
    state.counters["cpu_ms"] =
        benchmark::Counter(ruleTime.cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["baseline_cpu_ms"] =
        benchmark::Counter(bareTime.cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio_cpu"] = ruleTime.cpu / bareTime.cpu;
    ReportLoad(state);
}

void BM_ReplaceLiteral(benchmark::State& state) {
    ReplaceOptions options;
    options.findText = "IMG_";
    options.replacement = "\xe5\x86\x99\xe7\x9c\x9f_";
    Measure(state, options, BareLiteral);
}

void BM_ReplaceRegex(benchmark::State& state) {
    ReplaceOptions options;
    options.findText = "^IMG_(\\d+)";
    options.replacement = "photo-$1";
    options.regex = true;
    Measure(state, options, BareRegex);
}

BENCHMARK(BM_ReplaceLiteral)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceRegex)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane::bench

BENCHMARK_MAIN();
