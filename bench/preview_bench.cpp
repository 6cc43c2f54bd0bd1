// The preview of a run through the main window against the bare system calls it cannot
// do without: one listing of the folder and, per file, the run's access check (access,
// then stat for the owner's write bit). The preview's dialog is built and closed; no
// file is touched. Reports the window's time and its ratio to the baseline.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "BenchFolder.h"
#include "BenchReport.h"
#include "BenchSystem.h"
#include "BenchWindowSystem.h"
#include "CRenameDlg.h"
#include "PosixFileSystem.h"
#include "ResourceIds.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

double BareChecks(const std::string& folder, const std::vector<std::string>& names) {
    auto start = Clock::now();
    std::size_t listed = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (readdir(dir) != nullptr) {
            ++listed;
        }
        closedir(dir);
    }
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        benchmark::DoNotOptimize(access(path.c_str(), R_OK | W_OK) == 0 &&
                                 stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0);
    }
    benchmark::DoNotOptimize(listed);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Preview(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchFolder& folder = FolderOf(count);
    PosixFileSystem fileSystem;
    BenchSystem system;
    BenchWindowSystem windowSystem;
    CRenameDlg window(windowSystem, fileSystem, system);
    window.Initialize();
    window.TypeText(res::kExtensionEdit, "jpg");
    window.TypeText(res::kFolderEdit, folder.Path());
    window.TypeText(res::kNewNameEdit, "img");
    window.TypeText(res::kDigitsEdit, "5");
    window.TypeText(res::kStartNumberEdit, "0");
    const std::vector<std::string> names = window.Model().Entries(res::kCandidateList);
    const std::vector<std::string> before = folder.Names();

    double windowSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        bareSeconds += BareChecks(folder.Path(), names);
        auto start = Clock::now();
        window.RunCommand(res::kPreviewCommand);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        windowSeconds += seconds;
        state.SetIterationTime(seconds);
        if (windowSystem.boxes != 0) {
            state.SkipWithError(("the preview showed a box: " + windowSystem.lastText).c_str());
            break;
        }
    }
    if (folder.Names() != before) {
        state.SkipWithError("the preview changed the folder");
    }
    state.counters["files"] = static_cast<double>(names.size());
    ReportRatio(state, windowSeconds, bareSeconds, count);
}

BENCHMARK(BM_Preview)->Apply(OverFolderSizes);

}  // namespace
}  // namespace morvane::bench

BENCHMARK_MAIN();
