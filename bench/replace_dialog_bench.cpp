// Find and replace in the window, on a real folder of 100,000 entries:
//  - BM_ReplanLiteral / BM_ReplanRegex: a keystroke in "検索する文字列" to the whole
//    table shown, the dialog's ticks included, beside a bare loop doing the same string
//    work (std::string find and replace over the same names);
//  - BM_ReplaceRun: "実行" through the main window (its own plan, journal, renames and
//    fresh listing) beside the bare system calls of rename_bench over the same names.
//   build/bench/replace_dialog_bench --benchmark_repetitions=5
// Reports the window's time, the baseline's (baseline_ms), their ratio, and the load
// average over the last minute (load1).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "BenchFolder.h"
#include "BenchReport.h"
#include "BenchSystem.h"
#include "BenchWindowSystem.h"
#include "CRenameDlg.h"
#include "CReplaceDlg.h"
#include "PosixFileSystem.h"
#include "ResourceIds.h"
#include "UnopenedFolder.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void ReportLoad(benchmark::State& state) {
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) {
        state.counters["load1"] = load[0];
    }
}

// BenchFolder's names: "Photo_0000001.jpg", about one in a hundred a folder "dir...".
bool IsFileName(const std::string& name) {
    return name.compare(0, 3, "dir") != 0;
}

// find becomes with in the part before the last dot, as the bare loop does it.
void BareReplace(const std::string& name, const std::string& find, const std::string& with,
                 std::string& newName) {
    const std::size_t dot = name.rfind('.');
    const std::size_t base = dot == std::string::npos || dot == 0 ? name.size() : dot;
    newName.clear();
    std::size_t copied = 0;
    for (std::size_t at = name.find(find); at != std::string::npos && at + find.size() <= base;
         at = name.find(find, copied)) {
        newName.append(name, copied, at - copied).append(with);
        copied = at + find.size();
    }
    newName.append(name, copied);
}

// ^Photo_(\d+) becomes p-$1, by hand.
void BareRegex(const std::string& name, std::string& newName) {
    if (name.compare(0, 6, "Photo_") != 0) {
        newName.assign(name);
        return;
    }
    std::size_t end = 6;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') {
        ++end;
    }
    newName.assign("p-").append(name, 6, end - 6).append(name, end);
}

// Two search texts typed in turn, so that every keystroke changes the plan.
void Replan(benchmark::State& state, bool regex, const char* const (&finds)[2],
            const char* replacement) {
    BenchFolder& folder = FolderOf(static_cast<int>(state.range(0)));
    PosixFileSystem fileSystem;
    const std::vector<std::string> names = folder.Names();
    std::vector<bool> isFile;
    for (const std::string& name : names) {
        isFile.push_back(IsFileName(name));
    }
    const std::unique_ptr<IFolder> opened = FolderOrUnopened(fileSystem.OpenFolder(folder.Path()));
    BenchWindowSystem windowSystem;
    CReplaceDlg dialog(windowSystem, names, isFile, *opened, fileSystem.Paths());
    dialog.Initialize();
    if (regex) {
        dialog.ClickButton(res::kReplaceRegex);
    }
    dialog.TypeText(res::kReplaceWithEdit, replacement);
    windowSystem.ElapseTimers(dialog);  // the first plan reads the files once
    double windowSeconds = 0;
    double bareSeconds = 0;
    std::string newName;
    int turn = 0;
    for (auto _ : state) {
        const char* find = finds[turn++ % 2];
        const auto bareStart = Clock::now();
        for (const std::string& name : names) {
            regex ? BareRegex(name, newName) : BareReplace(name, find, replacement, newName);
            benchmark::DoNotOptimize(newName.data());
        }
        bareSeconds += SecondsSince(bareStart);
        const auto start = Clock::now();
        dialog.TypeText(res::kReplaceFindEdit, find);
        windowSystem.ElapseTimers(dialog);
        const double seconds = SecondsSince(start);
        windowSeconds += seconds;
        state.SetIterationTime(seconds);
        if (!dialog.Model().IsEnabled(res::kReplaceRun)) {
            state.SkipWithError(
                ("the plan does not go through: " + dialog.Model().Text(res::kReplaceSummary))
                    .c_str());
            break;
        }
    }
    ReportRatio(state, windowSeconds, bareSeconds, static_cast<int>(names.size()));
    ReportLoad(state);
}

void BM_ReplanLiteral(benchmark::State& state) {
    Replan(state, false, {"Photo_", "Photo"}, "写真");
}

void BM_ReplanRegex(benchmark::State& state) {
    Replan(state, true, {"^Photo_(\\d+)", "^Photo_(\\d+)$"}, "p-$1");
}

double BareRenames(const std::string& folder, const std::vector<std::string>& names,
                   const std::vector<std::string>& newNames) {
    const int dirFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const auto start = Clock::now();
    for (std::size_t i = 0; i < names.size(); ++i) {
        struct stat st {};
        const std::string path = folder + "/" + names[i];
        if (access(path.c_str(), R_OK | W_OK) != 0 || stat(path.c_str(), &st) != 0 ||
            (st.st_mode & S_IWUSR) == 0) {
            continue;
        }
        renameat2(dirFd, names[i].c_str(), dirFd, newNames[i].c_str(), RENAME_NOREPLACE);
    }
    const double seconds = SecondsSince(start);
    close(dirFd);
    return seconds;
}

// "Photo_" becomes "写真_": Ctrl+H, the plan, "実行", the renames and the fresh listing.
void BM_ReplaceRun(benchmark::State& state) {
    BenchFolder& folder = FolderOf(static_cast<int>(state.range(0)));
    PosixFileSystem fileSystem;
    BenchSystem system;
    double windowSeconds = 0;
    double bareSeconds = 0;
    int files = 0;
    for (auto _ : state) {
        folder.Refill();
        std::vector<std::string> names;
        std::vector<std::string> newNames;
        std::string newName;
        for (const std::string& name : folder.Names()) {
            if (IsFileName(name)) {
                BareReplace(name, "Photo_", "写真_", newName);
                names.push_back(name);
                newNames.push_back(newName);
            }
        }
        bareSeconds += BareRenames(folder.Path(), names, newNames);
        files = static_cast<int>(names.size());

        folder.Refill();
        BenchWindowSystem windowSystem;
        windowSystem.modalButton = res::kReplaceRun;
        windowSystem.modalTyping = {{res::kReplaceFindEdit, "Photo_"},
                                    {res::kReplaceWithEdit, "写真_"}};
        CRenameDlg window(windowSystem, fileSystem, system);
        window.Initialize();
        window.TypeText(res::kExtensionEdit, "jpg");
        window.TypeText(res::kFolderEdit, folder.Path());
        const auto start = Clock::now();
        window.RunCommand(res::kReplaceCommand);
        const double seconds = SecondsSince(start);
        windowSeconds += seconds;
        state.SetIterationTime(seconds);
        if (windowSystem.lastText != std::to_string(files) + "個のファイル名変更が終了しました") {
            state.SkipWithError(("the run did not complete: " + windowSystem.lastText).c_str());
            break;
        }
    }
    state.counters["files"] = files;
    ReportRatio(state, windowSeconds, bareSeconds, files);
    ReportLoad(state);
}

BENCHMARK(BM_ReplanLiteral)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplanRegex)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceRun)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane::bench

BENCHMARK_MAIN();
