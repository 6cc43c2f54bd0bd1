// Listing a folder through the main window against the bare system calls: one readdir
// pass, a stat only where the directory entry does not tell the type, one sort.
// Reports the dialog's time per listing and its ratio to the baseline.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "BenchFolder.h"
#include "BenchReport.h"
#include "BenchWindowSystem.h"
#include "CRenameDlg.h"
#include "PosixFileSystem.h"
#include "PosixSystem.h"
#include "ResourceIds.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::size_t BareListing(const std::string& path) {
    std::vector<std::pair<std::string, bool>> entries;
    DIR* dir = opendir(path.c_str());
    while (dirent* entry = readdir(dir)) {
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            isDir = stat((path + "/" + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.emplace_back(entry->d_name, isDir);
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return ListOrderLess(a.first, b.first); });
    return entries.size();
}

void BM_ListFolder(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchFolder& folder = FolderOf(count);
    BenchWindowSystem windowSystem;
    PosixFileSystem fileSystem;
    PosixSystem system;
    CRenameDlg window(windowSystem, fileSystem, system);
    window.Initialize();
    DialogModel& model = window.Model();

    double dialogSeconds = 0;
    double bareSeconds = 0;
    bool trailingSlash = false;
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(BareListing(folder.Path()));
        auto middle = Clock::now();
        // Typing a different spelling of the same folder lists it again.
        trailingSlash = !trailingSlash;
        window.TypeText(res::kFolderEdit, folder.Path() + (trailingSlash ? "/" : ""));
        auto end = Clock::now();
        benchmark::DoNotOptimize(model.Count(res::kCandidateList));
        bareSeconds += std::chrono::duration<double>(middle - start).count();
        double seconds = std::chrono::duration<double>(end - middle).count();
        dialogSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    if (model.Count(res::kCandidateList) != count + 1) {  // the entries and the back entry
        state.SkipWithError("the list does not hold the folder's entries");
    }
    ReportRatio(state, dialogSeconds, bareSeconds, count);
}

BENCHMARK(BM_ListFolder)->Apply(OverFolderSizes);

}  // namespace
}  // namespace morvane::bench

BENCHMARK_MAIN();
