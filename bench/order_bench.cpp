// The list's orders against bare baselines, each pair timed in the same iteration:
// - natural order of 100,000 names as the list makes it (its files put in order where
//   they stand) against the bare byte-order sort of the same names, std::sort of
//   std::string ("ratio"), and against the list's own name order of the same entries,
//   名前順 ("ratio_to_name_order");
// - a folder of 100,000 such names listed by the window with 自然順 against 名前順, the
//   whole listing the user waits for;
// - a folder listed by modified time and by size (the window's whole listing, one status
//   read per entry through the held folder) against readdir, one fstatat per entry and
//   a sort, at 1,000 to 100,000 entries: the absolute time says whether the window
//   freezes;
// - 10,000 JPEGs listed by date taken against a bare loop that lists the folder and reads
//   the first 64 KiB of each file.
// Run with --benchmark_repetitions=N for the spread; "ratio" is the window's time over
// the baseline's.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

#include "BenchFolder.h"
#include "BenchReport.h"
#include "BenchSystem.h"
#include "BenchWindowSystem.h"
#include "CRenameDlg.h"
#include "ListOrder.h"
#include "NameOrder.h"
#include "NaturalOrder.h"
#include "PosixFileSystem.h"
#include "ResourceIds.h"
#include "UnopenedFolder.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The program's folder, where the order file is kept, is a temporary one made here: were
// it missing, the window would keep the order in the user's own settings folder, and the
// next start of the program would show the benchmark's choice.
class OrderSystem : public BenchSystem {
  public:
    OrderSystem() {
        if (!StateFolder().empty()) {
            mkdir(StateFolder().c_str(), 0700);
        }
    }
    ~OrderSystem() override { unlink(OrderFile().c_str()); }
    Result<std::string> ProgramFilePath() override {
        return StateFolder().empty() ? std::string() : StateFolder() + "/morvane";
    }
    // Whether a chosen order was kept where it belongs.
    bool KeptTheOrder() { return access(OrderFile().c_str(), F_OK) == 0; }

  private:
    std::string OrderFile() { return StateFolder() + "/MorvaneOrder.ini"; }
};

// Names as a folder of scans, photos and documents has them: numbered runs of several
// widths, mixed case, full-width digits and Japanese text, all different.
std::vector<std::string> MixedNames(int count) {
    static const char* kPatterns[] = {"scan%d.tif",    "IMG_%04d.JPG",       "img_%d.jpg",
                                      "写真%d.jpg",    "Document (%d).pdf",  "DSC%05d.ARW",
                                      "page-%d-a.png", "レポート第%d版.docx"};
    std::mt19937 random(42);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    char name[96];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, kPatterns[i % 8], i / 8 + static_cast<int>(random() % 3));
        names.push_back(std::string(name) + "_" + std::to_string(i));
    }
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

// The entries a listing gives for names, files all.
std::vector<FoundEntry> EntriesOf(const std::vector<std::string>& names) {
    std::vector<FoundEntry> entries;
    entries.reserve(names.size());
    for (const std::string& name : names) {
        entries.push_back(FoundEntry{name, FoundEntry::Type::Other});
    }
    return entries;
}

double SecondsOf(const std::function<void()>& step) {
    const auto start = Clock::now();
    step();
    return Seconds(start, Clock::now());
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The wall time of a step and its thread's CPU time, which varies less on a busy machine
// (time spent waiting for a core is not in it; page faults are).
struct StepTime {
    double wall = 0;
    double cpu = 0;
    StepTime& operator+=(const StepTime& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

StepTime TimeOf(const std::function<void()>& step) {
    const double cpu = ThreadCpuSeconds();
    const double wall = SecondsOf(step);
    return StepTime{wall, ThreadCpuSeconds() - cpu};
}

bool InNaturalOrder(const std::vector<FoundEntry*>& files) {
    return std::is_sorted(files.begin(), files.end(), [](const FoundEntry* a, const FoundEntry* b) {
        return CompareNatural(a->name, b->name) < 0;
    });
}

// Each pass starts from what a listing leaves: the entries as read, and the list's files
// among them in that order. The bare sort gets the names as strings of its own, made
// outside the timing as well. The list's two orders take turns at going first, so that
// neither gains from memory the other has just given back; each step's time includes
// freeing what it made.
void BM_NaturalOrder(benchmark::State& state) {
    const std::vector<std::string> names = MixedNames(static_cast<int>(state.range(0)));
    PosixFileSystem fileSystem;
    OrderSystem system;
    const std::unique_ptr<IFolder> folder =
        FolderOrUnopened(fileSystem.OpenFolder(system.StateFolder()));
    StepTime natural;
    StepTime bytes;
    StepTime byName;
    bool naturalFirst = false;
    bool checked = false;
    bool inOrder = true;
    for (auto _ : state) {
        std::vector<std::string> bare = names;
        std::vector<FoundEntry> entries = EntriesOf(names);
        std::vector<FoundEntry*> files;
        files.reserve(entries.size());
        for (FoundEntry& entry : entries) {
            files.push_back(&entry);
        }
        const std::function<void()> sortBytes = [&] { std::sort(bare.begin(), bare.end()); };
        const std::function<void()> sortNaturally = [&] {
            std::vector<OrderKey> keys;
            OrderFiles(ListOrder{OrderKind::Natural, false}, files, *folder, keys);
        };
        const std::function<void()> sortByName = [&] {
            const std::vector<NameSortItem> items = InNameOrder(entries);
            benchmark::DoNotOptimize(items.data());
        };
        bytes += TimeOf(sortBytes);
        naturalFirst = !naturalFirst;
        const StepTime first = TimeOf(naturalFirst ? sortNaturally : sortByName);
        const StepTime second = TimeOf(naturalFirst ? sortByName : sortNaturally);
        natural += naturalFirst ? first : second;
        byName += naturalFirst ? second : first;
        state.SetIterationTime(naturalFirst ? first.wall : second.wall);
        if (!checked) {  // once: the check takes longer than the sorts
            inOrder = InNaturalOrder(files) && std::is_sorted(bare.begin(), bare.end());
            checked = true;
        }
    }
    if (!inOrder) {
        state.SkipWithError("the names are not in order");
    }
    ReportRatio(state, natural.wall, bytes.wall, static_cast<int>(state.range(0)));
    state.counters["ratio_cpu"] = natural.cpu / bytes.cpu;
    state.counters["name_order_ms"] =
        benchmark::Counter(byName.wall * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio_to_name_order"] = natural.wall / byName.wall;
    state.counters["ratio_cpu_to_name_order"] = natural.cpu / byName.cpu;
}
BENCHMARK(BM_NaturalOrder)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A folder holding empty files of the given names.
class NamedFolder {
  public:
    explicit NamedFolder(const std::vector<std::string>& names) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/morvane-names-XXXXXX";
        m_path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
        for (const std::string& name : names) {
            const std::string path = m_path + "/" + name;
            const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0) {
                m_path.clear();
                return;
            }
            close(fd);
            m_files.push_back(path);
        }
    }
    ~NamedFolder() {
        for (const std::string& file : m_files) {
            unlink(file.c_str());
        }
        rmdir(m_path.c_str());
    }
    NamedFolder(const NamedFolder&) = delete;
    NamedFolder& operator=(const NamedFolder&) = delete;
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
    std::vector<std::string> m_files;
};

// The window's whole listing of one folder with 自然順 and with 名前順, one window each,
// taking turns at going first: what the user waits for when the folder is typed.
void BM_ListNatural(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    static NamedFolder folder(MixedNames(count));
    if (folder.Path().empty()) {
        state.SkipWithError("cannot make the folder");
        return;
    }
    BenchWindowSystem windowSystem;
    PosixFileSystem fileSystem;
    OrderSystem naturalSystem;
    OrderSystem nameSystem;
    CRenameDlg naturalWindow(windowSystem, fileSystem, naturalSystem);
    CRenameDlg nameWindow(windowSystem, fileSystem, nameSystem);
    naturalWindow.Initialize();
    nameWindow.Initialize();
    naturalWindow.RunCommand(res::kOrderNaturalCommand);
    if (!naturalSystem.KeptTheOrder()) {
        state.SkipWithError("the order file is not in the benchmark's own folder");
        return;
    }
    double naturalSeconds = 0;
    double nameSeconds = 0;
    bool trailingSlash = false;
    for (auto _ : state) {
        trailingSlash = !trailingSlash;
        const std::string typed = folder.Path() + (trailingSlash ? "/" : "");
        const std::function<void()> listNaturally = [&] {
            naturalWindow.TypeText(res::kFolderEdit, typed);
        };
        const std::function<void()> listByName = [&] {
            nameWindow.TypeText(res::kFolderEdit, typed);
        };
        const double first = SecondsOf(trailingSlash ? listNaturally : listByName);
        const double second = SecondsOf(trailingSlash ? listByName : listNaturally);
        naturalSeconds += trailingSlash ? first : second;
        nameSeconds += trailingSlash ? second : first;
        state.SetIterationTime(trailingSlash ? first : second);
    }
    const DialogModel& naturalList = naturalWindow.Model();
    const DialogModel& nameList = nameWindow.Model();
    bool inOrder = naturalList.Count(res::kCandidateList) == count + 1 &&
                   nameList.Count(res::kCandidateList) == count + 1;
    for (int i = 2; inOrder && i <= count; ++i) {
        inOrder = CompareNatural(naturalList.EntryText(res::kCandidateList, i - 1),
                                 naturalList.EntryText(res::kCandidateList, i)) < 0 &&
                  ListOrderLess(nameList.EntryText(res::kCandidateList, i - 1),
                                nameList.EntryText(res::kCandidateList, i));
    }
    if (!inOrder) {
        state.SkipWithError("the lists do not hold the folder's entries in order");
    }
    ReportRatio(state, naturalSeconds, nameSeconds, count);
}
BENCHMARK(BM_ListNatural)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// readdir, one status read per entry relative to the folder, a sort on the key.
std::size_t BareStampListing(const std::string& path, bool bySize) {
    std::vector<std::pair<std::int64_t, std::string>> entries;
    const int dirFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fdopendir(dup(dirFd));
    while (dirent* entry = readdir(dir)) {
        struct stat st {};
        fstatat(dirFd, entry->d_name, &st, 0);
        entries.emplace_back(bySize ? st.st_size : st.st_mtim.tv_sec, entry->d_name);
    }
    closedir(dir);
    close(dirFd);
    std::sort(entries.begin(), entries.end());
    return entries.size();
}

void ListInOrder(benchmark::State& state, int orderCommand, bool bySize) {
    const int count = static_cast<int>(state.range(0));
    BenchFolder& folder = FolderOf(count);
    BenchWindowSystem windowSystem;
    PosixFileSystem fileSystem;
    OrderSystem system;
    CRenameDlg window(windowSystem, fileSystem, system);
    window.Initialize();
    window.RunCommand(orderCommand);
    if (!system.KeptTheOrder()) {
        state.SkipWithError("the order file is not in the benchmark's own folder");
        return;
    }
    double windowSeconds = 0;
    double bareSeconds = 0;
    bool trailingSlash = false;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(BareStampListing(folder.Path(), bySize));
        const auto middle = Clock::now();
        trailingSlash = !trailingSlash;
        window.TypeText(res::kFolderEdit, folder.Path() + (trailingSlash ? "/" : ""));
        const auto end = Clock::now();
        bareSeconds += Seconds(start, middle);
        windowSeconds += Seconds(middle, end);
        state.SetIterationTime(Seconds(middle, end));
    }
    if (window.Model().Count(res::kCandidateList) != count + 1) {
        state.SkipWithError("the list does not hold the folder's entries");
    }
    ReportRatio(state, windowSeconds, bareSeconds, count);
}

void BM_ListByModified(benchmark::State& state) {
    ListInOrder(state, res::kOrderByModifiedCommand, false);
}
void BM_ListBySize(benchmark::State& state) {
    ListInOrder(state, res::kOrderBySizeCommand, true);
}
BENCHMARK(BM_ListByModified)->Apply(OverFolderSizes);
BENCHMARK(BM_ListBySize)->Apply(OverFolderSizes);

// A camera's JPEG: an Exif block of about 12 KiB (IFD0, the Exif IFD with its date and
// sub-seconds, a maker note's worth of other data), then 180 KiB of image data, most of
// it a hole in the file so the folder costs little disk.
std::string CameraJpegHead(int index) {
    const auto le16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    const auto le32 = [](unsigned v) {
        return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                           char(v >> 24)};
    };
    char date[32];
    std::snprintf(date, sizeof date, "2024:%02d:%02d %02d:%02d:%02d", 1 + index % 12,
                  1 + index % 28, index % 24, index % 60, (index * 7) % 60);
    char subSeconds[8];
    std::snprintf(subSeconds, sizeof subSeconds, "%03d", index % 1000);
    // IFD0 at 8: one entry (the Exif IFD at 26); the Exif IFD: date, sub-seconds and a
    // large maker note, with the values after it.
    std::string tiff =
        "II" + le16(42) + le32(8) + le16(1) + le16(0x8769) + le16(4) + le32(1) + le32(26) + le32(0);
    const unsigned valuesAt = 26 + 2 + 3 * 12 + 4;
    const std::string makerNote(12000, '\x5A');
    tiff += le16(3) + le16(0x9003) + le16(2) + le32(20) + le32(valuesAt) + le16(0x9291) + le16(2) +
            le32(4) + std::string(subSeconds, 3) + '\0' + le16(0x927C) + le16(7) +
            le32(static_cast<unsigned>(makerNote.size())) + le32(valuesAt + 20) + le32(0);
    tiff += std::string(date, 19) + '\0' + makerNote;
    const std::string exif = std::string("Exif\0\0", 6) + tiff;
    const unsigned length = static_cast<unsigned>(exif.size() + 2);
    return std::string("\xFF\xD8\xFF\xE1") + char(length >> 8) + char(length & 0xFF) + exif +
           "\xFF\xDB" + std::string(2000, '\x11');
}

class JpegFolder {
  public:
    explicit JpegFolder(int count) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/morvane-jpegs-XXXXXX";
        m_path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
        for (int i = 0; i < count; ++i) {
            const std::string head = CameraJpegHead(i);
            const std::string name = m_path + "/DSC" + std::to_string(100000 + i) + ".JPG";
            const int fd = open(name.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 ||
                write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size()) ||
                ftruncate(fd, 180 * 1024) != 0) {
                m_path.clear();
            }
            close(fd);
            m_names.push_back(name);
        }
    }
    ~JpegFolder() {
        for (const std::string& name : m_names) {
            unlink(name.c_str());
        }
        rmdir(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
    std::vector<std::string> m_names;
};

// Lists the folder, then reads the first 64 KiB of each file.
std::size_t BareHeadReads(const std::string& path) {
    static std::array<char, 64 * 1024> buffer;
    std::size_t total = 0;
    const int dirFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fdopendir(dup(dirFd));
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_type == DT_REG) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    for (const std::string& name : names) {
        const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        total += got > 0 ? static_cast<std::size_t>(got) : 0;
        close(fd);
    }
    close(dirFd);
    return total;
}

void BM_ListByTaken(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    static JpegFolder folder(count);
    if (folder.Path().empty()) {
        state.SkipWithError("cannot make the JPEGs");
        return;
    }
    BenchWindowSystem windowSystem;
    PosixFileSystem fileSystem;
    OrderSystem system;
    CRenameDlg window(windowSystem, fileSystem, system);
    window.Initialize();
    window.RunCommand(res::kOrderByTakenCommand);
    if (!system.KeptTheOrder()) {
        state.SkipWithError("the order file is not in the benchmark's own folder");
        return;
    }
    double windowSeconds = 0;
    double bareSeconds = 0;
    bool trailingSlash = false;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(BareHeadReads(folder.Path()));
        const auto middle = Clock::now();
        trailingSlash = !trailingSlash;
        window.TypeText(res::kFolderEdit, folder.Path() + (trailingSlash ? "/" : ""));
        const auto end = Clock::now();
        bareSeconds += Seconds(start, middle);
        windowSeconds += Seconds(middle, end);
        state.SetIterationTime(Seconds(middle, end));
    }
    // Every file got its date taken.
    if (window.Model().Count(res::kCandidateList) != count + 1 ||
        !window.OrderKeyText(1).ends_with("(撮影日時)")) {
        state.SkipWithError("the list is not in date-taken order");
    }
    ReportRatio(state, windowSeconds, bareSeconds, count);
}
BENCHMARK(BM_ListByTaken)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane::bench

BENCHMARK_MAIN();
