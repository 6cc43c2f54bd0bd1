// The properties button and the file properties dialog: what it shows of the selected
// file, and how it switches read-only, archive and hidden.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "CFilePropertyDlg.h"
#include "FileLength.h"
#include "MainWindowFixture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane::test {
namespace {

using namespace res;

constexpr const char* kPropertiesCaption = "ファイルのプロパティ";
constexpr const char* kChangeCaption = "ファイル属性の変更";
constexpr const char* kChangeQuestion =
    "ファイルの属性が変更されていますが、場合によっては\n"
    "他のアプリケーションに影響が出るかもしれません。\n\n"
    "本当にファイルの属性を変更しますか？";
constexpr const char* kReadOnlyFailed = "ファイル属性の読み取り専用の変更に失敗しました";
constexpr const char* kHiddenFailed = "ファイル属性の隠しファイルの変更に失敗しました";

// What the dialog showed when it opened.
struct Shown {
    std::string location, size, created, modified;
    int readOnly = -1, archive = -1, hidden = -1, system = -1;
    bool systemEnabled = true;
};

class FilePropertiesTest : public MainWindowTest {
  protected:
    // Lists the work folder, selects name and presses the properties button. Inside the
    // dialog, act plays the user's part after what it showed is recorded.
    void ShowProperties(
        const std::string& name,
        std::function<void(Dialog&)> act = [](Dialog& d) { d.PressEscape(); }) {
        Start();
        Type(kFolderEdit, m_work.Path());
        Select(name);
        m_ws.OnRunModal([this, act](Dialog& dialog) {
            Record(dialog.Model());
            act(dialog);
            EXPECT_FALSE(dialog.IsOpen());
            return dialog.EndCode();
        });
        Click(kPropertiesButton);
    }

    void Record(const DialogModel& model) {
        m_shown.location = model.Text(kPropLocation);
        m_shown.size = model.Text(kPropSize);
        m_shown.created = model.Text(kPropCreated);
        m_shown.modified = model.Text(kPropModified);
        m_shown.readOnly = model.Check(kPropReadOnly);
        m_shown.archive = model.Check(kPropArchive);
        m_shown.hidden = model.Check(kPropHidden);
        m_shown.system = model.Check(kPropSystem);
        m_shown.systemEnabled = model.IsEnabled(kPropSystem);
    }

    std::uint32_t Attributes(const std::string& name) {
        return *m_fs.GetAttributes(m_work / name) &
               (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive);
    }

    Shown m_shown;
};

// The user clicks these boxes and presses "閉じる".
std::function<void(Dialog&)> ClickAndClose(std::vector<int> boxes) {
    return [boxes](Dialog& dialog) {
        for (int box : boxes) {
            dialog.ClickButton(box);
        }
        dialog.ClickButton(kIdOk);
    };
}

#ifndef _WIN32
std::string Expected(const std::tm& local) {
    char text[80];
    std::snprintf(text, sizeof text, "%04d年%02d月%02d日 %02d時%02d分%02d秒", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}
#endif

TEST_F(FilePropertiesTest, SizeShowsWholeKilobytesPlusOneAndTheBytes) {
    struct Row {
        const char* name;
        std::int64_t bytes;
        const char* shown;
    };
    const Row rows[] = {
        {"empty.dat", 0, "1 KB （0 バイト）"},
        {"under.dat", 1023, "1 KB （1023 バイト）"},
        {"one.dat", 1024, "2 KB （1024 バイト）"},
        // Beyond 2 GB and beyond 4 GB: no 32-bit count in the way.
        {"three-gb.dat", 3LL << 30, "3145729 KB （3221225472 バイト）"},
        {"five-gb.dat", (5LL << 30) + 1, "5242881 KB （5368709121 バイト）"},
    };
    for (const Row& row : rows) {
        std::string path = m_work.MakeFile(row.name);
        ASSERT_TRUE(SetLength(path, row.bytes)) << row.name;
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowProperties(row.name);
        EXPECT_EQ(m_shown.size, row.shown);
        EXPECT_EQ(m_shown.location, m_work / row.name);
    }
    EXPECT_EQ(m_ws.ModalRuns(), 5);
}

// Times, modes, dot files and pipes as Linux has them; the Windows file times are tested
// with the Windows main window.
#ifndef _WIN32
TEST_F(FilePropertiesTest, TimesAreTheBirthAndModificationTimesInLocalTime) {
    std::string path = m_work.MakeFile("dated.txt", "x");
    // 2021-03-04 05:06:07 local time, as modification time.
    std::tm when{};
    when.tm_year = 121;
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = 5;
    when.tm_min = 6;
    when.tm_sec = 7;
    when.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct statx stx {};
    ASSERT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &stx), 0);
    if ((stx.stx_mask & STATX_BTIME) == 0) {
        GTEST_SKIP() << "the temporary folder's file system records no birth time";
    }
    std::time_t born = stx.stx_btime.tv_sec;
    std::tm bornLocal{};
    localtime_r(&born, &bornLocal);

    ShowProperties("dated.txt");
    EXPECT_EQ(m_shown.modified, "2021年03月04日 05時06分07秒");
    EXPECT_EQ(m_shown.created, Expected(bornLocal));
}

// Files in /proc have no birth time: both fixed texts, while size and attributes
// are still shown.
TEST_F(FilePropertiesTest, UnreadableTimesShowTheTwoFixedTexts) {
    struct statx stx {};
    ASSERT_EQ(statx(AT_FDCWD, "/proc/self/status", 0, STATX_BTIME, &stx), 0);
    if ((stx.stx_mask & STATX_BTIME) != 0) {
        GTEST_SKIP() << "this system records birth times in /proc";
    }
    Start();
    Type(kFolderEdit, "/proc/self");
    Select("status");
    m_ws.OnRunModal([this](Dialog& dialog) {
        Record(dialog.Model());
        dialog.ClickButton(kIdOk);
        return dialog.EndCode();
    });
    Click(kPropertiesButton);
    ASSERT_EQ(m_ws.ModalRuns(), 1);
    EXPECT_EQ(m_shown.location, "/proc/self/status");
    EXPECT_EQ(m_shown.created, "日時が正しく読み込めませんでした");
    EXPECT_EQ(m_shown.modified, "※特に影響は無いので安心を(^^;)");
    EXPECT_EQ(m_shown.size, "1 KB （0 バイト）");
    EXPECT_EQ(m_shown.readOnly, 1);  // mode 0444
}
#endif

TEST_F(FilePropertiesTest, BoxesShowTheAttributesAndSystemIsDisplayOnly) {
    RunAsEachUser([this] {
        m_work.MakeFile("plain.txt");
        m_work.MakeFile("all.txt");
        ASSERT_EQ(m_fs.SetAttributes(m_work / "all.txt",
                                     kAttrReadOnly | kAttrArchive | kAttrHidden | kAttrSystem)
                      .value(),
                  0);
        ShowProperties("plain.txt");
        EXPECT_EQ(m_shown.readOnly + m_shown.hidden + m_shown.system, 0);
        // Windows marks a new file for archiving.
        EXPECT_EQ(m_shown.archive, HoldsHere(On::Windows) ? 1 : 0);
        EXPECT_FALSE(m_shown.systemEnabled);
        ShowProperties("all.txt", [](Dialog& dialog) {
            dialog.ClickButton(kPropSystem);  // disabled: nothing changes, no question
            dialog.ClickButton(kIdOk);
        });
        EXPECT_EQ(m_shown.readOnly + m_shown.archive + m_shown.hidden + m_shown.system, 4);
        EXPECT_FALSE(m_shown.systemEnabled);
        EXPECT_EQ(Attributes("all.txt"), kAttrReadOnly | kAttrArchive | kAttrHidden | kAttrSystem);
    });
}

// Confirming with Yes sets or clears exactly the boxes the user changed.
TEST_F(FilePropertiesTest, YesAppliesEachChangedBoxAndKeepsTheOtherAttributes) {
    constexpr std::uint32_t R = kAttrReadOnly, A = kAttrArchive, H = kAttrHidden, S = kAttrSystem;
    struct Row {
        const char* name;
        std::uint32_t before;
        std::vector<int> clicks;
        std::uint32_t after;
        On on = On::Both;
    };
    // Under Wine every file is marked for archiving: rows that need the mark off are Linux's.
    const Row rows[] = {
        {"clear-readonly", R | A | H | S, {kPropReadOnly}, A | H | S},
        {"set-readonly", A, {kPropReadOnly}, R | A},
        {"set-archive", R | H, {kPropArchive}, R | A | H, On::Linux},
        {"clear-hidden", H | S, {kPropHidden}, S, On::Linux},
        {"clear-hidden-archived", A | H | S, {kPropHidden}, A | S},
        {"all-three", R | A, {kPropReadOnly, kPropArchive, kPropHidden}, H, On::Linux},
        {"read-only-and-hidden", A, {kPropReadOnly, kPropHidden}, R | A | H},
    };
    RunAsEachUser([this, &rows] {
        for (const Row& row : rows) {
            if (!HoldsHere(row.on)) {
                continue;
            }
            SCOPED_TRACE(row.name);
            m_work.MakeFile(row.name);
            ASSERT_EQ(m_fs.SetAttributes(m_work / row.name, row.before).value(), 0);
            m_ws.ExpectBox(kChangeCaption, kChangeQuestion, BoxKind::Question, BoxAnswer::Yes);
            ShowProperties(row.name, ClickAndClose(row.clicks));
            EXPECT_EQ(Attributes(row.name), row.after);
        }
    });
}

#ifndef _WIN32  // file modes
// What an ordinary user meets on a file that is read-only: hidden and archive still
// switch, and read-only with hidden in one confirmation, with no warning.
TEST_F(FilePropertiesTest, AReadOnlyFileTakesHiddenAndArchiveWithoutWarnings) {
    constexpr std::uint32_t R = kAttrReadOnly, A = kAttrArchive, H = kAttrHidden;
    struct Row {
        const char* name;
        mode_t mode;
        std::uint32_t before;
        std::vector<int> clicks;
        std::uint32_t after;
        mode_t modeAfter;
    };
    const Row rows[] = {
        {"set-hidden", 0444, R, {kPropHidden}, R | H, 0444},
        {"set-archive-and-hidden", 0444, R, {kPropArchive, kPropHidden}, R | A | H, 0444},
        {"clear-hidden", 0444, R | H | A, {kPropHidden}, R | A, 0444},
        {"set-readonly-and-hidden", 0664, 0, {kPropReadOnly, kPropHidden}, R | H, 0444},
    };
    RunAsEachUser([this, &rows] {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const std::string path = m_work.MakeFile(row.name);
            ASSERT_EQ(chmod(path.c_str(), row.mode | 0200), 0);
            ASSERT_EQ(m_fs.SetAttributes(path, row.before).value(), 0);
            ASSERT_EQ(chmod(path.c_str(), row.mode), 0);
            m_ws.ExpectBox(kChangeCaption, kChangeQuestion, BoxKind::Question, BoxAnswer::Yes);
            ShowProperties(row.name, ClickAndClose(row.clicks));
            EXPECT_EQ(Attributes(row.name), row.after);
            struct stat st {};
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, row.modeAfter);
        }
    });
}

// Clearing read-only gives the owner write permission back; nothing else of the mode.
TEST_F(FilePropertiesTest, ClearingReadOnlyRestoresTheOwnersWriteBitOnly) {
    RunAsEachUser([this] {
        std::string path = m_work.MakeFile("report.txt");
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        m_ws.ExpectBox(kChangeCaption, kChangeQuestion, BoxKind::Question, BoxAnswer::Yes);
        ShowProperties("report.txt", ClickAndClose({kPropReadOnly}));
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(st.st_mode & 07777, 0444u | (0222 & ~mask) | 0200);
    });
}
#endif

TEST_F(FilePropertiesTest, NoOrNoChangeOrEscapeClosesAndChangesNothing) {
    RunAsEachUser([this] {
        m_work.MakeFile("keep.txt");
        const std::uint32_t before = kAttrReadOnly | kAttrArchive;
        ASSERT_EQ(m_fs.SetAttributes(m_work / "keep.txt", before).value(), 0);

        m_ws.ExpectBox(kChangeCaption, kChangeQuestion, BoxKind::Question, BoxAnswer::No);
        ShowProperties("keep.txt", ClickAndClose({kPropReadOnly, kPropHidden}));
        EXPECT_EQ(Attributes("keep.txt"), before);

        // A box switched and switched back is no change: no question.
        ShowProperties("keep.txt", ClickAndClose({kPropArchive, kPropArchive}));
        EXPECT_EQ(Attributes("keep.txt"), before);

        ShowProperties("keep.txt", [](Dialog& dialog) {
            dialog.ClickButton(kPropReadOnly);
            dialog.PressEscape();
        });
        EXPECT_EQ(Attributes("keep.txt"), before);
        EXPECT_EQ(m_ws.Boxes().size(), 1u);
    });
}

TEST_F(FilePropertiesTest, NoSelectionWarnsAndOpensNoDialog) {
    m_work.MakeFile("a.txt");
    Start();
    Type(kFolderEdit, m_work.Path());
    m_ws.ExpectBox(
        kPropertiesCaption,
        "「変換候補のファイル」リストから、\nプロパティを表示するファイルを選択してください",
        BoxKind::Warning);
    Click(kPropertiesButton);
    EXPECT_EQ(m_ws.ModalRuns(), 0);
}

// Folder entries, the back entry and drive entries are no file names.
TEST_F(FilePropertiesTest, EntriesThatAreNoFileWarnNotReadable) {
    m_work.MakeFolder("sub");
    Start();
    struct Row {
        std::string folder;
        std::string entry;
    };
    const Row rows[] = {
        {m_work.Path(), "<<ﾌｫﾙﾀﾞ>> sub"},
        {m_work.Path(), "< ← 戻る >"},
        {"", "/ ドライブ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        Type(kFolderEdit, row.folder);
        Select(row.entry);
        m_ws.ExpectBox(kPropertiesCaption,
                       "選択されたファイルにアクセスできません\n"
                       "（フォルダかドライブを選択していませんか？）",
                       BoxKind::Warning);
        Click(kPropertiesButton);
    }
    EXPECT_EQ(m_ws.ModalRuns(), 0);
}

// Another program cleared the bit while the dialog was open: unchecking the box leaves
// it cleared rather than flipping it back on.
TEST_F(FilePropertiesTest, ClearingABitClearedMeanwhileLeavesItCleared) {
    m_work.MakeFile("shared.txt");
    ASSERT_EQ(m_fs.SetAttributes(m_work / "shared.txt", kAttrHidden | kAttrArchive).value(), 0);
    m_ws.ExpectBox(kChangeCaption, kChangeQuestion, BoxKind::Question, BoxAnswer::Yes);
    ShowProperties("shared.txt", [this](Dialog& dialog) {
        ASSERT_EQ(m_fs.SetAttributes(m_work / "shared.txt", kAttrArchive).value(), 0);
        dialog.ClickButton(kPropHidden);
        dialog.ClickButton(kIdOk);
    });
    EXPECT_EQ(m_shown.hidden, 1);
    EXPECT_EQ(Attributes("shared.txt"), kAttrArchive);
}

#ifndef _WIN32  // dot files and pipes
// A dot file is hidden by its name: unhiding fails and is reported, and the other
// change is still made.
TEST_F(FilePropertiesTest, UnhidingADotFileFailsAloneWithItsWarning) {
    RunAsEachUser([this] {
        std::string path = m_work.MakeFile(".profile-copy");
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        m_ws.ExpectBox(kChangeCaption, kChangeQuestion, BoxKind::Question, BoxAnswer::Yes);
        m_ws.ExpectBox(kChangeCaption, kHiddenFailed, BoxKind::Warning);
        ShowProperties(".profile-copy", ClickAndClose({kPropReadOnly, kPropHidden}));
        EXPECT_EQ(m_shown.hidden, 1);
        EXPECT_EQ(Attributes(".profile-copy"), kAttrHidden);
    });
}

// A file on a volume that holds no extended attributes (here a pipe, which refuses
// them the same way): hidden and archive warn each, read-only still changes.
TEST_F(FilePropertiesTest, WithoutExtendedAttributesHiddenAndArchiveWarnAndReadOnlyWorks) {
    RunAsEachUser([this] {
        ASSERT_EQ(mkfifo((m_work / "pipe").c_str(), 0644), 0);
        m_ws.ExpectBox(kChangeCaption, kChangeQuestion, BoxKind::Question, BoxAnswer::Yes);
        m_ws.ExpectBox(kChangeCaption, "ファイル属性のアーカイブの変更に失敗しました",
                       BoxKind::Warning);
        m_ws.ExpectBox(kChangeCaption, kHiddenFailed, BoxKind::Warning);
        ShowProperties("pipe", ClickAndClose({kPropReadOnly, kPropArchive, kPropHidden}));
        EXPECT_EQ(Attributes("pipe"), kAttrReadOnly);
        struct stat st {};
        ASSERT_EQ(stat((m_work / "pipe").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
    });
}
#endif

// The real file system, whose attribute query fails once armed, as when another
// program holds the file in a way that cannot be queried. Every write is counted.
class QueryFailsFileSystem : public TestFileSystem {
  public:
    bool failQuery = false;
    int writes = 0;

    Result<std::uint32_t> GetAttributes(const std::string& path) override {
        if (failQuery) {
            return std::make_error_code(std::errc::device_or_resource_busy);
        }
        return TestFileSystem::GetAttributes(path);
    }
    std::error_code SetAttributes(const std::string& path, std::uint32_t attributes) override {
        ++writes;
        return TestFileSystem::SetAttributes(path, attributes);
    }
};

// A failed query would read as every bit set; writing that back would make the file
// read-only, hidden and system. Each changed attribute reports its failure instead.
TEST_F(FilePropertiesTest, AFailedQueryWritesNothingAndWarnsPerAttribute) {
    std::string path = m_work.MakeFile("busy.txt");
    QueryFailsFileSystem fs;
    ASSERT_EQ(fs.SetAttributes(path, kAttrArchive).value(), 0);
    fs.writes = 0;
    CFilePropertyDlg dialog(m_ws, fs);
    dialog.m_szFilePath = path;
    m_ws.ExpectBox(kChangeCaption, kChangeQuestion, BoxKind::Question, BoxAnswer::Yes);
    m_ws.ExpectBox(kChangeCaption, kReadOnlyFailed, BoxKind::Warning);
    m_ws.ExpectBox(kChangeCaption, kHiddenFailed, BoxKind::Warning);
    m_ws.OnRunModal([&fs](Dialog& shown) {
        fs.failQuery = true;
        ClickAndClose({kPropReadOnly, kPropHidden})(shown);
        return shown.EndCode();
    });
    EXPECT_EQ(m_ws.RunModal(dialog), kIdOk);
    EXPECT_EQ(fs.writes, 0);
    EXPECT_EQ(m_fs.GetAttributes(path), kAttrArchive);
}

}  // namespace
}  // namespace morvane::test
