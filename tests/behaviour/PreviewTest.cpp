// The preview shows, before a run, every entry's new name and what the run would do with
// it, including where and why it would stop; it renames nothing.
#include <gtest/gtest.h>

#include <functional>

#include "CPreviewDlg.h"
#include "RenameRunFixture.h"
#include "Templates.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

struct Row {
    std::string oldName;
    std::string newName;
    std::string action;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << "{" << row.oldName << ", " << row.newName << ", " << row.action << "}";
}

struct Preview {
    std::vector<Row> rows;
    std::string summary;
};

Row CellsOf(const std::string& entry) {
    Row row;
    const std::size_t first = entry.find('\0');
    const std::size_t second = entry.find('\0', first + 1);
    row.oldName = entry.substr(0, first);
    row.newName = entry.substr(first + 1, second - first - 1);
    row.action = entry.substr(second + 1);
    return row;
}

class PreviewTest : public RenameRunTest {
  public:
    void OpenFolderAs(const std::string& extension) { OpenFolder(extension); }
    void SerialNames(const std::string& extension, const std::string& base) {
        OpenFolder(extension);
        FillSerial(base, "1", "1");
    }
    void Choose(int mode) { Click(mode); }
    void TypeInto(int id, const std::string& text) { Type(id, text); }

  protected:
    // Opens the preview from the context menu, reads it as the user sees it and closes it.
    Preview OpenPreview() {
        Preview preview;
        m_ws.OnRunModal([&](Dialog& dialog) {
            for (const std::string& entry : dialog.Model().Entries(kPreviewList)) {
                preview.rows.push_back(CellsOf(entry));
            }
            preview.summary = dialog.Model().Text(kPreviewSummary);
            dialog.ClickButton(1);
            return dialog.EndCode();
        });
        Window().RunCommand(kPreviewCommand);
        return preview;
    }
};

struct PreviewCase {
    const char* name;
    std::function<void(TempDir&)> makeFolder;
    std::function<void(PreviewTest&)> fill;  // mode and fields
    std::vector<Row> rows;
    std::string summary;
    On on = On::Both;
};

class PreviewTableTest : public PreviewTest, public ::testing::WithParamInterface<PreviewCase> {};

const PreviewCase kPreviewCases[] = {
    {"PlainSerialRun",
     [](TempDir& dir) {
         dir.MakeFile("b.txt");
         dir.MakeFile("a.txt");
     },
     [](PreviewTest& test) { test.SerialNames("txt", "n"); },
     {{"a.txt", "n1.txt", "変更"}, {"b.txt", "n2.txt", "変更"}},
     "2 個のファイル名を変更します"},
    {"CollisionWithAnExistingFile",
     [](TempDir& dir) {
         dir.MakeFile("a.txt");
         dir.MakeFile("b.txt");
         dir.MakeFile("c.txt");
         dir.MakeFile("b.log");
     },
     [](PreviewTest& test) {
         test.OpenFolderAs("txt");
         test.Choose(kExtensionMode);
         test.TypeInto(kNewExtensionEdit, "log");
     },
     {{"a.txt", "a.log", "変更"}, {"b.txt", "b.log", "既に存在します"}, {"c.txt", "", ""}},
     "1 個のファイル名を変更したあと、2 行目の「b.txt」で止まります（既に存在します）"},
    {"TwoEntriesGettingTheSameName",
     [](TempDir& dir) {
         dir.MakeFile("A.txt");
         dir.MakeFile("a.TXT");
     },
     [](PreviewTest& test) {
         test.OpenFolderAs("txt");
         test.Choose(kLowerMode);
     },
     {{"A.txt", "a.txt", "変更"}, {"a.TXT", "a.txt", "同じ名前が重複します"}},
     "1 個のファイル名を変更したあと、2 行目の「a.TXT」で止まります（同じ名前が重複します）",
     On::Linux},  // Windows holds one file of two names that differ in case alone
    // A name taken in another case is taken on Windows alone, whose names ignore case.
    {"ANameTakenInAnotherCaseOnLinux",
     [](TempDir& dir) {
         dir.MakeFile("a.txt");
         dir.MakeFile("b.log");
         dir.MakeFile("b.txt");
     },
     [](PreviewTest& test) {
         test.OpenFolderAs("txt");
         test.Choose(kExtensionMode);
         test.TypeInto(kNewExtensionEdit, "LOG");
     },
     {{"a.txt", "a.LOG", "変更"}, {"b.txt", "b.LOG", "変更"}},
     "2 個のファイル名を変更します",
     On::Linux},
    {"ANameTakenInAnotherCaseOnWindows",
     [](TempDir& dir) {
         dir.MakeFile("a.txt");
         dir.MakeFile("b.log");
         dir.MakeFile("b.txt");
     },
     [](PreviewTest& test) {
         test.OpenFolderAs("txt");
         test.Choose(kExtensionMode);
         test.TypeInto(kNewExtensionEdit, "LOG");
     },
     {{"a.txt", "a.LOG", "変更"}, {"b.txt", "b.LOG", "既に存在します"}},
     "1 個のファイル名を変更したあと、2 行目の「b.txt」で止まります（既に存在します）",
     On::Windows},
    {"AFolderEntryStopsTheRun",
     [](TempDir& dir) {
         dir.MakeFolder("notes.txt");
         dir.MakeFile("a.txt");
     },
     [](PreviewTest& test) { test.SerialNames("txt", "n"); },
     // The run asks about it first, as about every entry that names no file it can write.
     {{"<<ﾌｫﾙﾀﾞ>> notes.txt", "n1.txt", "確認 → フォルダ"}, {"a.txt", "", ""}},
     "0 個のファイル名を変更したあと、1 行目の「<<ﾌｫﾙﾀﾞ>> notes.txt」で確認のあと止まります"
     "（フォルダ）"},
    {"ABracketEntryIsPassedOverAndTakesNoNumber",
     [](TempDir& dir) {
         dir.MakeFile("[x].txt");
         dir.MakeFile("a.txt");
         dir.MakeFile("b.txt");
     },
     [](PreviewTest& test) { test.SerialNames("txt", "n"); },
     {{"[x].txt", "", "スキップ"}, {"a.txt", "n1.txt", "変更"}, {"b.txt", "n2.txt", "変更"}},
     "2 個のファイル名を変更します"},
    {"ANameWithAWildcardCannotBeGiven",
     [](TempDir& dir) { dir.MakeFile("a.txt"); },
     [](PreviewTest& test) { test.SerialNames("txt", "n*"); },
     {{"a.txt", "n*1.txt", "使用できない文字"}},
     "0 個のファイル名を変更したあと、1 行目の「a.txt」で止まります（使用できない文字）"},
    // Wildcards the entry's own name holds are a Linux name's own bytes: the name is
    // converted, or left as it is, like any other.
    {"ANameHoldingWildcardsIsConvertedOrLeftAsItIs",
     [](TempDir& dir) {
         dir.MakeFile("a?b.txt");
         dir.MakeFile("Z*.txt");
     },
     [](PreviewTest& test) {
         test.OpenFolderAs("txt");
         test.Choose(kLowerMode);
     },
     {{"a?b.txt", "a?b.txt", "変更なし"}, {"Z*.txt", "z*.txt", "変更"}},
     "1 個のファイル名を変更します",
     On::Linux},
    // Windows keeps device names for itself, with any extension, and would strip a dot or
    // a space at the end of a name; on Linux they are names like any other.
    {"ADeviceNameOnWindows",
     [](TempDir& dir) { dir.MakeFile("a.txt"); },
     [](PreviewTest& test) { test.SerialNames("txt", "COM"); },
     {{"a.txt", "COM1.txt", "使用できない名前"}},
     "0 個のファイル名を変更したあと、1 行目の「a.txt」で止まります（使用できない名前）",
     On::Windows},
    {"ADeviceNameOnLinux",
     [](TempDir& dir) { dir.MakeFile("a.txt"); },
     [](PreviewTest& test) { test.SerialNames("txt", "nul"); },
     {{"a.txt", "nul1.txt", "変更"}},
     "1 個のファイル名を変更します",
     On::Linux},
    {"ATrailingDotOrSpaceOnWindows",
     [](TempDir& dir) {
         dir.MakeFile("a.txt");
         dir.MakeFile("b.txt");
     },
     [](PreviewTest& test) {
         test.OpenFolderAs("txt");
         test.Choose(kExtensionMode);
         test.TypeInto(kNewExtensionEdit, "log.");
     },
     {{"a.txt", "a.log.", "使用できない名前"}, {"b.txt", "", ""}},
     "0 個のファイル名を変更したあと、1 行目の「a.txt」で止まります（使用できない名前）",
     On::Windows},
    {"ACharacterWindowsRefuses",
     [](TempDir& dir) { dir.MakeFile("a.txt"); },
     [](PreviewTest& test) { test.SerialNames("txt", "a:b"); },
     {{"a.txt", "a:b1.txt", "使用できない文字"}},
     "0 個のファイル名を変更したあと、1 行目の「a.txt」で止まります（使用できない文字）",
     On::Windows},
    {"AFileAlreadyNamedSoIsUnchanged",
     [](TempDir& dir) {
         dir.MakeFile("a.txt");
         dir.MakeFile("b.txt");
     },
     [](PreviewTest& test) {
         test.OpenFolderAs("txt");
         test.Choose(kLowerMode);
     },
     {{"a.txt", "a.txt", "変更なし"}, {"b.txt", "b.txt", "変更なし"}},
     "0 個のファイル名を変更します"},
};

TEST_P(PreviewTableTest, ShowsWhatTheRunWouldDoAndRenamesNothing) {
    const PreviewCase& c = GetParam();
    c.makeFolder(m_work);
    const Names before = m_work.Names();
    Start();
    c.fill(*this);
    const Preview preview = OpenPreview();
    EXPECT_EQ(preview.rows, c.rows);
    EXPECT_EQ(preview.summary, c.summary);
    EXPECT_EQ(m_work.Names(), before);
    EXPECT_EQ(m_ws.ModalRuns(), 1);
    EXPECT_TRUE(m_ws.Boxes().empty());
}

std::vector<PreviewCase> CasesHere() {
    std::vector<PreviewCase> here;
    for (const PreviewCase& c : kPreviewCases) {
        if (HoldsHere(c.on)) {
            here.push_back(c);
        }
    }
    return here;
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewTableTest, ::testing::ValuesIn(CasesHere()),
                         [](const auto& info) { return std::string(info.param.name); });

// The run does what the preview said: the same names, stopping at the same entry.
TEST_F(PreviewTest, TheRunThenDoesWhatThePreviewShowed) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "n3.txt"}) {
        m_work.MakeFile(name, name);
    }
    Start();
    OpenFolder("txt");
    FillSerial("n", "1", "1");
    const Preview preview = OpenPreview();
    ASSERT_EQ(preview.rows.size(), 4u);
    EXPECT_EQ(preview.rows[2], (Row{"c.txt", "n3.txt", "既に存在します"}));
    ExpectRenameFailed(kNameTaken);
    Enter();
    EXPECT_EQ(m_work.Names(), (Names{"c.txt", "n1.txt", "n2.txt", "n3.txt"}));
    EXPECT_EQ(m_work.Read("n3.txt"), "n3.txt");
}

// Under an order by size or date each row also shows the key the entry was ordered by,
// so the user sees why it got its number; under the name orders there is no such column.
TEST_F(PreviewTest, UnderAnOrderByKeyEachRowShowsItsKey) {
    m_work.MakeFile("a.txt", "aaaaaa");
    m_work.MakeFile("b.txt", "b");
    Start();
    OpenFolder("txt");
    FillSerial("n", "1", "1");
    std::vector<std::string> entries;
    std::string columns;
    m_ws.OnRunModal([&](Dialog& dialog) {
        entries = dialog.Model().Entries(kPreviewList);
        columns = std::string(dialog.Model().Template().controls[0].caption);
        dialog.ClickButton(1);
        return dialog.EndCode();
    });
    Window().RunCommand(kPreviewCommand);
    EXPECT_EQ(columns, "現在の名前\t変更後の名前\t結果");
    EXPECT_EQ(entries, (Names{std::string("a.txt\0n1.txt\0変更", 19),
                              std::string("b.txt\0n2.txt\0変更", 19)}));

    Window().RunCommand(kOrderBySizeCommand);
    FillSerial("n", "1", "1");
    Window().RunCommand(kPreviewCommand);
    EXPECT_EQ(columns, "現在の名前\t変更後の名前\t並べ順の値\t結果");
    EXPECT_EQ(entries, (Names{std::string("b.txt\0n1.txt\0"
                                          "1 バイト\0変更",
                                          31),
                              std::string("a.txt\0n2.txt\0"
                                          "6 バイト\0変更",
                                          31)}));
}

// The same checks as the start command, with the same messages; nothing opens after one.
TEST_F(PreviewTest, FailedInputChecksShowTheirMessageAndNoPreview) {
    m_work.MakeFile("a.txt");
    Start();
    OpenFolder("txt");
    FillSerial("", "1", "1");
    m_ws.ExpectBox("入力情報エラー", "「変更後のファイル名」を入力してください", BoxKind::Warning);
    Window().RunCommand(kPreviewCommand);
    EXPECT_EQ(m_ws.ModalRuns(), 0);
    EXPECT_EQ(m_ws.Boxes().front().statusLine, "ファイル名を指定しないと変更できませんよ");
    ExpectReset(true);

    FillSerial("n", "2", "100");
    m_ws.ExpectBox("入力情報エラー", "連番開始番号とケタ数の組み合わせが不正です",
                   BoxKind::Warning);
    Window().RunCommand(kPreviewCommand);
    EXPECT_EQ(m_ws.ModalRuns(), 0);
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

// A read-only file: the run would ask about it, as root and as an ordinary user, whose
// permission checks differ.
TEST_F(PreviewTest, AReadOnlyFileIsOneTheRunWouldAskAbout) {
    m_work.MakeFile("a.txt");
    m_work.MakeFile("b.txt");
#ifdef _WIN32
    ASSERT_FALSE(m_fs.SetAttributes(m_work / "a.txt", kAttrReadOnly | kAttrArchive));
#else
    ASSERT_EQ(chmod((m_work / "a.txt").c_str(), 0444), 0);
#endif
    const auto expectAsk = [this] {
        Start();
        OpenFolder("txt");
        FillSerial("n", "1", "1");
        const Preview preview = OpenPreview();
        return preview.rows ==
                   std::vector<Row>{{"a.txt", "n1.txt", "確認"}, {"b.txt", "n2.txt", "変更"}} &&
               preview.summary == "2 個のファイル名を変更します";
    };
    EXPECT_TRUE(expectAsk());
#ifndef _WIN32  // on Windows the read-only attribute holds for every user
    if (geteuid() != 0) {
        return;
    }
    // The same in a child process that is an ordinary user owning the folder.
    constexpr uid_t kNobody = 65534;
    for (const std::string& path : {m_work.Path(), m_work / "a.txt", m_work / "b.txt"}) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
        _exit(dropped && geteuid() == kNobody && expectAsk() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#endif
}

// The preview window can be enlarged, never made smaller than its template, and opens
// at the size the user left it: kept in a file of its own beside the settings file, in
// dialog units. A file that holds no size opens it at the template's size.
TEST_F(PreviewTest, TheWindowKeepsTheSizeTheUserGaveIt) {
    m_work.MakeFile("a.txt");
    const DialogUnitsSize least = TemplateSize(PreviewDialogTemplate());
    struct Step {
        const char* what;
        DialogUnitsSize resized;  // what the user drags the window to
        DialogUnitsSize opened;   // the size the next preview opens at
        std::string kept;         // the file afterwards
    };
    const Step steps[] = {
        {"enlarged",
         {least.w + 200, least.h + 100},
         least,
         std::to_string(least.w + 200) + " " + std::to_string(least.h + 100) + "\n"},
        {"opened at that size and made narrower than the template",
         {10, least.h + 50},
         {least.w + 200, least.h + 100},
         std::to_string(least.w) + " " + std::to_string(least.h + 50) + "\n"},
        {"opened at that size and left alone",
         {0, 0},
         {least.w, least.h + 50},
         std::to_string(least.w) + " " + std::to_string(least.h + 50) + "\n"},
    };
    Start();
    SerialNames("txt", "n");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        DialogUnitsSize opened;
        m_ws.OnRunModal([&](Dialog& dialog) {
            opened = dialog.Model().WindowSize();
            if (step.resized.w != 0) {
                dialog.ResizeWindow(step.resized);
            }
            dialog.ClickButton(1);
            return dialog.EndCode();
        });
        Window().RunCommand(kPreviewCommand);
        EXPECT_EQ(opened, step.opened);
        EXPECT_EQ(m_program.Read("MorvanePreview.txt"), step.kept);
    }
    // The settings file is not written by it.
    EXPECT_FALSE(m_program.Exists("Morvane.ini"));

    const std::pair<const char*, std::string> notSizes[] = {
        {"empty", ""},          {"one number", "900"},  {"words", "wide tall"},
        {"negative", "-5 300"}, {"huge", "900000 300"}, {"trailing words", "900 300 x"},
    };
    for (const auto& [what, content] : notSizes) {
        SCOPED_TRACE(what);
        m_program.MakeFile("MorvanePreview.txt", content);
        DialogUnitsSize opened;
        m_ws.OnRunModal([&](Dialog& dialog) {
            opened = dialog.Model().WindowSize();
            dialog.ClickButton(1);
            return dialog.EndCode();
        });
        Window().RunCommand(kPreviewCommand);
        EXPECT_EQ(opened, least);
        EXPECT_EQ(m_program.Read("MorvanePreview.txt"), content) << "left as it was";
    }
}

}  // namespace
}  // namespace morvane::test
