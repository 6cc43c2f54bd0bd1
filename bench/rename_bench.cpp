// The three rename runs through the main window against the bare system calls: per file
// the same access check (access, then stat for the owner's write bit) and one
// renameat2 that refuses to replace, in a plain loop over the same names. The folder is
// filled again before each measured run. Reports the window's time per run and its
// ratio to the baseline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "BenchFolder.h"
#include "BenchReport.h"
#include "BenchSystem.h"
#include "BenchWindowSystem.h"
#include "CRenameDlg.h"
#include "CaseConversion.h"
#include "PosixFileSystem.h"
#include "ResourceIds.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

enum class Mode { Serial, Extension, Lower };

// A main window with the folder listed and the fields filled for one run.
std::unique_ptr<CRenameDlg> PrepareWindow(BenchWindowSystem& windowSystem, IFileSystem& fileSystem,
                                          ISystem& system, const std::string& folder, Mode mode) {
    auto window = std::make_unique<CRenameDlg>(windowSystem, fileSystem, system);
    window->Initialize();
    window->TypeText(res::kExtensionEdit, "jpg");
    window->TypeText(res::kFolderEdit, folder);
    switch (mode) {
        case Mode::Serial:
            window->TypeText(res::kNewNameEdit, "img");
            window->TypeText(res::kDigitsEdit, "5");
            window->TypeText(res::kStartNumberEdit, "0");
            break;
        case Mode::Extension:
            window->ClickButton(res::kExtensionMode);
            window->TypeText(res::kNewExtensionEdit, "png");
            break;
        case Mode::Lower:
            window->ClickButton(res::kLowerMode);
            break;
    }
    return window;
}

// The names the window will give, made before the baseline's clock starts.
std::string NewName(Mode mode, const std::string& name, int index) {
    switch (mode) {
        case Mode::Serial: {
            char number[8];
            std::snprintf(number, sizeof number, "%05d", index);
            return std::string("img") + number + ".jpg";
        }
        case Mode::Extension:
            return name.substr(0, name.rfind('.') + 1) + "png";
        case Mode::Lower: {
            std::string lower;
            ConvertCaseUtf8(name, false, lower);
            return lower;
        }
    }
    return name;
}

double BareRenames(const std::string& folder, const std::vector<std::string>& names,
                   const std::vector<std::string>& paths,
                   const std::vector<std::string>& newNames) {
    int dirFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    auto start = Clock::now();
    for (std::size_t i = 0; i < names.size(); ++i) {
        struct stat st {};
        if (access(paths[i].c_str(), R_OK | W_OK) != 0 || stat(paths[i].c_str(), &st) != 0 ||
            (st.st_mode & S_IWUSR) == 0) {
            continue;
        }
        renameat2(dirFd, names[i].c_str(), dirFd, newNames[i].c_str(), RENAME_NOREPLACE);
    }
    auto end = Clock::now();
    close(dirFd);
    return std::chrono::duration<double>(end - start).count();
}

void RunBenchmark(benchmark::State& state, Mode mode) {
    const int count = static_cast<int>(state.range(0));
    BenchFolder& folder = FolderOf(count);
    PosixFileSystem fileSystem;
    BenchSystem system;

    double windowSeconds = 0;
    double bareSeconds = 0;
    int renamed = 0;
    for (auto _ : state) {
        // The baseline, over the names the window lists.
        folder.Refill();
        BenchWindowSystem bareWindowSystem;
        std::vector<std::string> names =
            PrepareWindow(bareWindowSystem, fileSystem, system, folder.Path(), mode)
                ->Model()
                .Entries(res::kCandidateList);
        std::vector<std::string> paths;
        std::vector<std::string> newNames;
        for (std::size_t i = 0; i < names.size(); ++i) {
            paths.push_back(JoinPath(folder.Path(), names[i]));
            newNames.push_back(NewName(mode, names[i], static_cast<int>(i)));
        }
        bareSeconds += BareRenames(folder.Path(), names, paths, newNames);

        // The window: the press of Enter to the end of the run, its fresh listing
        // included.
        folder.Refill();
        BenchWindowSystem windowSystem;
        auto window = PrepareWindow(windowSystem, fileSystem, system, folder.Path(), mode);
        auto start = Clock::now();
        window->PressEnter(res::kFolderEdit);
        auto end = Clock::now();
        double seconds = std::chrono::duration<double>(end - start).count();
        windowSeconds += seconds;
        state.SetIterationTime(seconds);
        renamed = static_cast<int>(names.size());
        if (windowSystem.boxes != 1 ||
            windowSystem.lastText != std::to_string(renamed) + "個のファイル名変更が終了しました") {
            state.SkipWithError(("the run did not complete: " + windowSystem.lastText).c_str());
            break;
        }
    }
    state.counters["files"] = renamed;
    ReportRatio(state, windowSeconds, bareSeconds, count);
}

void BM_SerialRun(benchmark::State& state) {
    RunBenchmark(state, Mode::Serial);
}
void BM_ExtensionChange(benchmark::State& state) {
    RunBenchmark(state, Mode::Extension);
}
void BM_LowerCase(benchmark::State& state) {
    RunBenchmark(state, Mode::Lower);
}

BENCHMARK(BM_SerialRun)->Apply(OverFolderSizes);
BENCHMARK(BM_ExtensionChange)->Apply(OverFolderSizes);
BENCHMARK(BM_LowerCase)->Apply(OverFolderSizes);

}  // namespace
}  // namespace morvane::bench

BENCHMARK_MAIN();
