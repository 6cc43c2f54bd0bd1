// The preview's plan against the run, on the same folders: the row where the plan says
// the run stops and why, against what the run then did (the files afterwards, the
// questions it asked, the box it showed). The cases are what the volume and the user's
// rights decide: the volume's limit for a name, a volume that ignores letter case, a
// folder the user may not change, a sticky folder with another's file, immutable and
// append-only files, a read-only volume, a wildcard typed into a field, and on Windows
// device names, names ending in a dot and a file open in another program. Each case runs
// as root and again as an ordinary user where the suite runs as root; the FAT cases run
// on a FUSE FAT volume where the machine can mount one.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "OrdinaryUser.h"
#include "RenameRunFixture.h"

#ifdef _WIN32
#include "WideApi.h"
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "FuseFatVolume.h"
#endif

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

// One row of the preview as the user reads it.
struct Row {
    std::string oldName, newName, action;
};

// Where a plan says the run stops, and why; row -1: it does not stop.
struct Stop {
    int row = -1;
    std::string action;  // the row's cell: "長すぎる名前", "確認 → 書き込めません", ...
    Cause cause{};       // the cause the failure box then names
};
const Stop kNoStop;

// What a case's folder needs of the machine.
enum class Needs { Nothing, Root, FatVolume, ReadOnlyFatVolume };

// The folder a case starts from, made afresh before each run.
struct Folder {
    Names files{};  // each holding its own name
#ifndef _WIN32
    Names othersFiles{};        // stay root's when the ordinary user runs
    bool othersFolder = false;  // the folder stays root's, too
    mode_t folderMode = 0;      // 0: as made
    std::vector<std::pair<std::string, mode_t>> modes{};
    std::vector<std::pair<std::string, int>> flags{};  // inode flags, set last
#else
    Names heldOpen{};  // open in the test itself, sharing nothing
#endif
};

class PlanAgainstRunTest;

struct PlanCase {
    const char* name;
    Folder folder;
    std::function<void(PlanAgainstRunTest&)> fill;  // mode and fields
    Stop asRoot;                                    // the run as root
    Stop asOrdinary;  // the run as an ordinary user (the only run where nobody is root)
    Needs needs = Needs::Nothing;
    On on = On::Both;
};

void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.name;
}

bool RunsAsRoot() {
#ifdef _WIN32
    return false;
#else
    return RunningAsRoot();
#endif
}

class PlanAgainstRunTest : public RenameRunTest, public ::testing::WithParamInterface<PlanCase> {
  public:
    void Serial(const std::string& extension, const std::string& base,
                const std::string& start = "1") {
        Open(extension);
        FillSerial(base, "1", start);
    }
    // A file goes after the list was read, before the plan is made.
    void Remove(const std::string& name) { ASSERT_EQ(std::remove(PathOf(name).c_str()), 0); }
    // The list in reverse order, whatever the order file kept from the run before.
    void Reverse() {
        for (const MenuEntry& menu : Window().ContextMenu(kCandidateList)) {
            for (const MenuEntry& entry : menu.entries) {
                if (entry.command == kOrderReversedCommand && !entry.checked) {
                    Window().RunCommand(kOrderReversedCommand);
                }
            }
        }
    }
    void NewExtension(const std::string& extension, const std::string& newExtension) {
        Open(extension);
        Click(kExtensionMode);
        Type(kNewExtensionEdit, newExtension);
    }
    void Case(const std::string& extension, bool upper) {
        Open(extension);
        Click(upper ? kUpperMode : kLowerMode);
    }

  protected:
    void SetUp() override;
    void TearDown() override;

    void Open(const std::string& extension) {
        Type(kFolderEdit, m_folder);
        Type(kExtensionEdit, extension);
    }
    void Prepare(const PlanCase& c, bool forOrdinaryUser);
    void MakeFiles(const Folder& folder);
    void PlanThenRun(const PlanCase& c, const Stop& expected);
    std::vector<Row> OpenPreview();
    Names NamesNow();
    std::string PathOf(const std::string& name) { return m_fs.Paths().Join(m_folder, name); }

    std::string m_folder;  // where the case's files are
#ifndef _WIN32
    void ClearFlags();
    void SetFlags(const std::string& path, int flags);

    TempDir m_volumeDir;
    std::unique_ptr<FuseFatVolume> m_volume;
    std::vector<std::string> m_flagged;
#else
    std::vector<std::unique_ptr<win32::Handle>> m_held;
#endif
};

Row CellsOf(const std::string& entry) {
    const std::size_t first = entry.find('\0');
    const std::size_t second = entry.find('\0', first + 1);
    return {entry.substr(0, first), entry.substr(first + 1, second - first - 1),
            entry.substr(second + 1)};
}

bool Renames(const std::string& action) {
    return action == "変更" || action == "確認";
}

bool Asks(const std::string& action) {
    return action == "確認" || action.starts_with("確認 → ");
}

// The first row that is no rename, no unchanged name and no entry passed over.
int StopRowOf(const std::vector<Row>& plan) {
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const std::string& action = plan[i].action;
        if (!Renames(action) && action != "変更なし" && action != "スキップ") {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void PlanAgainstRunTest::SetUp() {
    m_folder = m_work.Path();
#ifndef _WIN32
    const PlanCase& c = GetParam();
    if (c.needs == Needs::Root && !RunningAsRoot()) {
        GTEST_SKIP() << "only root can make this folder (owners, inode flags)";
    }
    if (c.needs == Needs::FatVolume || c.needs == Needs::ReadOnlyFatVolume) {
        m_volume = std::make_unique<FuseFatVolume>(m_volumeDir);
        if (!m_volume->WhyNot().empty()) {
            GTEST_SKIP() << m_volume->WhyNot();
        }
        m_folder = m_volume->Path();
    }
#endif
}

void PlanAgainstRunTest::TearDown() {
    m_dialog.reset();
#ifndef _WIN32
    ClearFlags();
    if (m_volume && GetParam().needs == Needs::ReadOnlyFatVolume) {
        m_volume->Remount(FuseFatVolume::Mode::ReadWrite);
    }
#else
    m_held.clear();
#endif
}

#ifndef _WIN32
void PlanAgainstRunTest::SetFlags(const std::string& path, int flags) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    const int result = ioctl(fd, FS_IOC_SETFLAGS, &flags);
    const int error = errno;
    close(fd);
    if (result != 0) {
        GTEST_SKIP() << "the test folder's file system keeps no inode flags: "
                     << std::strerror(error);
    }
    if (flags != 0) {
        m_flagged.push_back(path);
    }
}

void PlanAgainstRunTest::ClearFlags() {
    for (const std::string& path : m_flagged) {
        int none = 0;
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ioctl(fd, FS_IOC_SETFLAGS, &none);
            close(fd);
        }
    }
    m_flagged.clear();
}
#endif

void PlanAgainstRunTest::MakeFiles(const Folder& folder) {
    for (const std::string& name : folder.files) {
#ifndef _WIN32
        if (m_volume) {
            std::ofstream(PathOf(name)) << name;
            continue;
        }
#endif
        m_work.MakeFile(name, name);
    }
}

// A fresh window and a fresh folder: as root for the first run, handed to the ordinary
// user for the second, except what the case keeps root's.
void PlanAgainstRunTest::Prepare(const PlanCase& c, bool forOrdinaryUser) {
    m_dialog.reset();
    m_ws = ScriptedWindowSystem();
    const Folder& folder = c.folder;
#ifndef _WIN32
    ClearFlags();
    if (m_volume) {
        if (c.needs == Needs::ReadOnlyFatVolume) {
            ASSERT_TRUE(m_volume->Remount(FuseFatVolume::Mode::ReadWrite));
        }
        for (const std::string& name : NamesNow()) {
            ASSERT_EQ(unlink(PathOf(name).c_str()), 0) << name;
        }
        MakeFiles(folder);
        if (c.needs == Needs::ReadOnlyFatVolume) {
            ASSERT_TRUE(m_volume->Remount(FuseFatVolume::Mode::ReadOnly));
        }
        return;
    }
    chmod(m_folder.c_str(), 0700);
    m_work.Clear();
    MakeFiles(folder);
    if (forOrdinaryUser) {
        const OrdinaryUser user = UnprivilegedUser();
        std::set<std::string> kept(folder.othersFiles.begin(), folder.othersFiles.end());
        for (const std::string& name : folder.files) {
            if (kept.count(name) == 0) {
                ASSERT_EQ(lchown(PathOf(name).c_str(), user.uid, user.gid), 0) << name;
            }
        }
        if (!folder.othersFolder) {
            ASSERT_EQ(chown(m_folder.c_str(), user.uid, user.gid), 0);
        }
    }
    for (const auto& [name, mode] : folder.modes) {
        ASSERT_EQ(chmod(PathOf(name).c_str(), mode), 0) << name;
    }
    if (folder.folderMode != 0) {
        ASSERT_EQ(chmod(m_folder.c_str(), folder.folderMode), 0);
    }
    for (const auto& [name, flags] : folder.flags) {
        SetFlags(PathOf(name), flags);
    }
#else
    (void)forOrdinaryUser;
    m_held.clear();
    m_work.Clear();
    MakeFiles(folder);
    for (const std::string& name : folder.heldOpen) {
        m_held.push_back(std::make_unique<win32::Handle>(
            CreateFileW(win32::WidePath(PathOf(name)).c_str(), GENERIC_READ, 0, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
        ASSERT_TRUE(m_held.back()->IsOpen()) << name;
    }
#endif
}

Names PlanAgainstRunTest::NamesNow() {
    Names names;
    for (const FoundEntry& entry : *m_fs.OpenFolder(m_folder)->Enumerate("*")) {
        if (entry.name != "." && entry.name != "..") {
            names.push_back(entry.name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<Row> PlanAgainstRunTest::OpenPreview() {
    std::vector<Row> rows;
    m_ws.OnRunModal([&rows](Dialog& dialog) {
        for (const std::string& entry : dialog.Model().Entries(kPreviewList)) {
            rows.push_back(CellsOf(entry));
        }
        dialog.ClickButton(1);
        return dialog.EndCode();
    });
    Window().RunCommand(kPreviewCommand);
    return rows;
}

// The plan is made, checked against the case, and then held against the run: every
// question the plan shows and no other, the renames before the stop and no other, and
// the failure box with its cause where the plan stops, the completion box where not.
void PlanAgainstRunTest::PlanThenRun(const PlanCase& c, const Stop& expected) {
    Start();
    c.fill(*this);
    const std::vector<Row> plan = OpenPreview();
    ASSERT_FALSE(plan.empty());
    const int stop = StopRowOf(plan);
    EXPECT_EQ(stop, expected.row);
    if (stop != -1 && stop == expected.row) {
        EXPECT_EQ(plan[static_cast<std::size_t>(stop)].action, expected.action);
    }

    std::set<std::string> after;
    for (const std::string& name : NamesNow()) {
        after.insert(name);
    }
    std::vector<std::string> questions;
    const std::size_t reached = stop == -1 ? plan.size() : static_cast<std::size_t>(stop) + 1;
    for (std::size_t i = 0; i < reached; ++i) {
        if (Asks(plan[i].action)) {
            questions.push_back(PathOf(plan[i].oldName) +
                                " は読み取り専用ファイルです。\n名前を変更しますか？");
        }
        if (static_cast<int>(i) != stop && Renames(plan[i].action)) {
            after.erase(plan[i].oldName);
            after.insert(plan[i].newName);
        }
    }
    m_ws.AnswerAll("ファイル名の変更", BoxKind::Question, BoxAnswer::Yes);
    m_ws.AnswerAll("エラー", BoxKind::Warning, BoxAnswer::Ok);
    m_ws.AnswerAll("変換終了", BoxKind::Information, BoxAnswer::Ok);
    Enter();

    EXPECT_EQ(NamesNow(), Names(after.begin(), after.end()));
    std::vector<std::string> asked;
    for (const ShownBox& box : m_ws.Boxes()) {
        if (box.caption == "ファイル名の変更") {
            asked.push_back(box.text);
        }
    }
    EXPECT_EQ(asked, questions);
    ASSERT_FALSE(m_ws.Boxes().empty());
    const ShownBox& last = m_ws.Boxes().back();
    if (stop == -1) {
        EXPECT_EQ(last.caption, "変換終了");
        EXPECT_EQ(last.text, std::to_string(plan.size()) + "個のファイル名変更が終了しました");
    } else {
        EXPECT_EQ(last.caption, "エラー");
        EXPECT_EQ(last.text, RenameFailedText(expected.cause));
    }
    m_dialog.reset();
}

TEST_P(PlanAgainstRunTest, TheRunStopsWhereAndWhyThePlanSays) {
    const PlanCase& c = GetParam();
    {
        SCOPED_TRACE(RunsAsRoot() ? "as root" : "as the current user");
        Prepare(c, false);
        PlanThenRun(c, RunsAsRoot() ? c.asRoot : c.asOrdinary);
    }
#ifndef _WIN32
    // A FUSE volume mounted without its permission checks leaves every user the same.
    if (!RunningAsRoot() || m_volume) {
        return;
    }
    SCOPED_TRACE("as an ordinary user");
    Prepare(c, true);
    RunAsOrdinaryUser({m_program.Path(), m_state.Path()},
                      [this, &c] { PlanThenRun(c, c.asOrdinary); });
#endif
}

// With ".jpg", 255 bytes: the longest name ext4 and NTFS hold.
const std::string kLongBase(251, 'x');

const PlanCase kCases[] = {
    // What the run itself meets, whatever the volume: names taken, entries passed over,
    // files gone, and the shifts, swaps and cycles the start command stops at.
    {"ANameTakenByAFileOutsideTheRun",
     {{"a.txt", "b.txt", "n2.log"}},
     [](PlanAgainstRunTest& t) { t.NewExtension("txt", "log"); },
     kNoStop,
     kNoStop},
    {"ANameTakenByAFileTheRunKeeps",
     {{"a.txt", "b.txt", "n2.txt"}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n"); },
     {1, "既に存在します", kNameTaken},
     {1, "既に存在します", kNameTaken}},
    {"EntriesPassedOverTakeNoNumber",
     {{"[a].txt", "b.txt", "[c].txt", "d.txt"}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n"); },
     kNoStop,
     kNoStop},
    {"AFileGoneSinceTheListWasRead",
     {{"a.txt", "b.txt", "c.txt"}},
     [](PlanAgainstRunTest& t) {
         t.Serial("txt", "n");
         t.Remove("b.txt");
     },
     // The access check before the rename cannot find it either, so the run asks first.
     {1, "確認 → 見つかりません", kFileMissing},
     {1, "確認 → 見つかりません", kFileMissing}},
    {"AShiftUp",
     {{"n1.txt", "n2.txt", "n3.txt"}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n", "2"); },
     {0, "既に存在します", kNameTaken},
     {0, "既に存在します", kNameTaken}},
    {"AShiftDownGoesThrough",
     {{"n2.txt", "n3.txt", "n4.txt"}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n", "1"); },
     kNoStop,
     kNoStop},
    {"ASwap",
     {{"n1.txt", "n2.txt"}},
     [](PlanAgainstRunTest& t) {
         t.Reverse();
         t.Serial("txt", "n");
     },
     {0, "既に存在します", kNameTaken},
     {0, "既に存在します", kNameTaken}},
    {"ACycleOfCase",
     {{"a.txt", "B.txt", "c.TXT"}},
     [](PlanAgainstRunTest& t) { t.Case("txt", true); },
     kNoStop,
     kNoStop},
    {"AWildcardTypedIntoAField",
     {{"a.txt", "b.txt"}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n*"); },
     {0, "使用できない文字", kNameRefused},
     {0, "使用できない文字", kNameRefused}},
    {"ANameOverTheVolumesLimit",
     {{"a.jpg", kLongBase + ".jpg"}},
     [](PlanAgainstRunTest& t) { t.NewExtension("jpg", "jpeg"); },
     // Wine gives the cause as ERROR_FILE_NOT_FOUND, where Windows itself says
     // ERROR_FILENAME_EXCED_RANGE; the tests run under Wine.
     {1, "長すぎる名前", {std::errc::filename_too_long, 2}},
     {1, "長すぎる名前", {std::errc::filename_too_long, 2}}},
#ifndef _WIN32
    // Root may change any folder; the ordinary user may not change one without write
    // permission, but a name that stays as it is needs no change.
    {"AFolderTheUserMayNotChange",
     {{"a.txt", "B.txt"}, {}, false, 0555},
     [](PlanAgainstRunTest& t) { t.Case("txt", false); },
     kNoStop,
     {1, "書き込めません", {std::errc::permission_denied}}},
    // In a sticky folder only a file's owner, the folder's owner or root renames it.
    {"AnothersFileInAStickyFolder",
     {{"a.txt", "b.txt"}, {"b.txt"}, true, 01777, {{"b.txt", 0666}}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n"); },
     kNoStop,
     {1, "書き込めません", {std::errc::operation_not_permitted}},
     Needs::Root},
    // Nobody writes an immutable file, so the run asks first, then fails even for root.
    {"AnImmutableFile",
     {{"a.txt", "b.txt", "c.txt"}, {}, false, 0, {}, {{"b.txt", FS_IMMUTABLE_FL}}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n"); },
     {1, "確認 → 書き込めません", {std::errc::operation_not_permitted}},
     {1, "確認 → 書き込めません", {std::errc::operation_not_permitted}},
     Needs::Root},
    // An append-only file can be written, so nothing is asked, but it keeps its name.
    {"AnAppendOnlyFile",
     {{"a.txt", "b.txt", "c.txt"}, {}, false, 0, {}, {{"b.txt", FS_APPEND_FL}}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n"); },
     {1, "書き込めません", {std::errc::operation_not_permitted}},
     {1, "書き込めません", {std::errc::operation_not_permitted}},
     Needs::Root},
    {"ANameTakenInAnotherCaseOnFat",
     {{"a.txt", "b.log", "b.txt"}},
     [](PlanAgainstRunTest& t) { t.NewExtension("txt", "LOG"); },
     {1, "既に存在します", kNameTaken},
     {1, "既に存在します", kNameTaken},
     Needs::FatVolume},
    {"ACaseChangeAloneOnFat",
     {{"a.txt", "B.TXT", "c.Txt"}},
     [](PlanAgainstRunTest& t) { t.Case("txt", true); },
     kNoStop,
     kNoStop,
     Needs::FatVolume},
    // FUSE FAT refuses such a name with EPERM.
    {"ANameOverTheLimitOnFat",
     {{"a.jpg", kLongBase + ".jpg"}},
     [](PlanAgainstRunTest& t) { t.NewExtension("jpg", "jpeg"); },
     {1, "長すぎる名前", {std::errc::operation_not_permitted}},
     {1, "長すぎる名前", {std::errc::operation_not_permitted}},
     Needs::FatVolume},
    // Nothing on a read-only volume can be written: each file is asked about first.
    {"AReadOnlyVolume",
     {{"a.txt", "b.txt"}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n"); },
     {0, "確認 → 書き込めません", {std::errc::read_only_file_system}},
     {0, "確認 → 書き込めません", {std::errc::read_only_file_system}},
     Needs::ReadOnlyFatVolume},
    // Linux names differ in case: the second file's new name is the first one's.
    {"TwoFilesGivenOneName",
     {{"x.TXT", "x.txt"}},
     [](PlanAgainstRunTest& t) { t.NewExtension("txt", "log"); },
     {1, "同じ名前が重複します", kNameTaken},
     {1, "同じ名前が重複します", kNameTaken}},
    // A read-only file is asked about, answered Yes, and renamed.
    {"AReadOnlyFileAnsweredYes",
     {{"a.txt", "b.txt"}, {}, false, 0, {{"a.txt", 0444}}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n"); },
     kNoStop,
     kNoStop},
    {"ADeviceNameOnLinux",
     {{"a.txt", "b.txt"}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "COM"); },
     kNoStop,
     kNoStop},
#else
    {"ADeviceName",
     {{"a.txt", "b.txt"}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "COM"); },
     {0, "使用できない名前", {std::errc::invalid_argument, ERROR_INVALID_NAME}},
     {0, "使用できない名前", {std::errc::invalid_argument, ERROR_INVALID_NAME}}},
    {"ANameEndingInADot",
     {{"a.txt", "b.txt"}},
     [](PlanAgainstRunTest& t) { t.NewExtension("txt", "log."); },
     {0, "使用できない名前", {std::errc::invalid_argument, ERROR_INVALID_NAME}},
     {0, "使用できない名前", {std::errc::invalid_argument, ERROR_INVALID_NAME}}},
    {"AFileOpenInAnotherProgram",
     {{"a.txt", "b.txt", "c.txt"}, {"b.txt"}},
     [](PlanAgainstRunTest& t) { t.Serial("txt", "n"); },
     {1, "使用中", {std::errc::device_or_resource_busy, ERROR_SHARING_VIOLATION}},
     {1, "使用中", {std::errc::device_or_resource_busy, ERROR_SHARING_VIOLATION}}},
#endif
};

std::vector<PlanCase> CasesHere() {
    std::vector<PlanCase> here;
    for (const PlanCase& c : kCases) {
        if (HoldsHere(c.on)) {
            here.push_back(c);
        }
    }
    return here;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanAgainstRunTest, ::testing::ValuesIn(CasesHere()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::test
