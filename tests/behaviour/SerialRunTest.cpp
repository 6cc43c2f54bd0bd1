// The serial-number run, and the input checks of all three runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "RenameRunFixture.h"

namespace morvane::test {
namespace {

using namespace res;

using Names = std::vector<std::string>;

using SerialRunTest = RenameRunTest;

TEST_F(SerialRunTest, NumbersTheListedFilesWithTheFieldsExtension) {
    m_work.MakeFile("a.JPG", "first");
    m_work.MakeFile("b.jpg", "second");
    m_work.MakeFile("c.png", "other");
    StartRecording();
    OpenFolder("jpg");
    FillSerial("photo", "2", "1");
    ExpectDone(2);
    Enter(kNewNameEdit);

    EXPECT_EQ(m_work.Names(), (Names{"c.png", "photo01.jpg", "photo02.jpg"}));
    EXPECT_EQ(m_work.Read("photo01.jpg"), "first");
    EXPECT_EQ(m_work.Read("photo02.jpg"), "second");
    ASSERT_EQ(m_ws.Boxes().size(), 1u);
    EXPECT_EQ(m_ws.Boxes()[0].statusLine, "ファイル名変更終了");
    // The fresh listing shows the new names under the run's extension.
    EXPECT_EQ(List(), (Names{"photo01.jpg", "photo02.jpg"}));
    EXPECT_EQ(Count(), "2 個");
    ExpectReset(true);
    // The lock took the whole set in its order; the bar went over every entry, to the
    // end, and back to 0.
    EXPECT_EQ(m_recorder->disabled, FullSetInLockOrder());
    EXPECT_EQ(Model().ProgressUpper(kProgress), 2);
    EXPECT_EQ(m_recorder->progress, (std::vector<int>{1, 2, 0}));
    EXPECT_GE(m_ws.RepaintCount(), 2);
}

TEST_F(SerialRunTest, TheStartButtonRunsTheSameAsEnter) {
    m_work.MakeFile("x.txt");
    Start();
    OpenFolder("txt");
    FillSerial("n", "3", "7");
    ExpectDone(1);
    Click(kStartButton);
    EXPECT_EQ(m_work.Names(), (Names{"n007.txt"}));
}

// Start number and width at the edges of what the numbers allow: the accepted ones
// produce exactly the last number, the others fire the matching check.
TEST_F(SerialRunTest, NumbersMustFitTheWidth) {
    struct Row {
        std::string digits, start;
        int files;
        std::string lastName;  // empty: refused
        std::string status, box;
    };
    const std::string tooLarge = "連番開始番号とケタ数の組み合わせが不正です";
    const std::string runsOut = "この連番開始番号では変換中に連番がいっぱいになります";
    const Row rows[] = {
        {"1", "0", 10, "n9.dat", "", ""},
        {"1", "0", 11, "", "ファイル数との組み合わせを考慮してください", runsOut},
        {"1", "9", 1, "n9.dat", "", ""},
        {"1", "9", 2, "", "ファイル数との組み合わせを考慮してください", runsOut},
        {"1", "10", 1, "", "桁数を考慮して番号を決めてください", tooLarge},
        {"2", "100", 1, "", "桁数を考慮して番号を決めてください", tooLarge},
        {"2", "100", 200, "", "桁数を考慮して番号を決めてください", tooLarge},
        {"5", "99999", 1, "n99999.dat", "", ""},
        {"5", "99999", 2, "", "ファイル数との組み合わせを考慮してください", runsOut},
        {"3", "00998", 2, "n999.dat", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("digits " + row.digits + ", start " + row.start + ", " +
                     std::to_string(row.files) + " files");
        TempDir folder;
        Names before;
        for (int i = 0; i < row.files; ++i) {
            std::string name = "f" + std::to_string(1000 + i) + ".dat";
            folder.MakeFile(name);
            before.push_back(name);
        }
        Start();
        Type(kFolderEdit, folder.Path());
        Type(kExtensionEdit, "dat");
        FillSerial("n", row.digits, row.start);
        if (row.lastName.empty()) {
            m_ws.ExpectBox("入力情報エラー", row.box, BoxKind::Warning);
        } else {
            ExpectDone(row.files);
        }
        Enter();
        if (row.lastName.empty()) {
            EXPECT_EQ(m_ws.Boxes().back().statusLine, row.status);
            EXPECT_EQ(folder.Names(), before);
        } else {
            EXPECT_EQ(folder.Names().size(), static_cast<std::size_t>(row.files));
            EXPECT_TRUE(folder.Exists(row.lastName));
        }
    }
}

TEST_F(SerialRunTest, DeclinedReadOnlyFilesKeepTheirNamesAndLeaveNoGap) {
    struct Row {
        BoxAnswer answer;
        Names after;
        int count;
    };
    const Row rows[] = {
        {BoxAnswer::No, {"b.txt", "s1.txt", "s2.txt"}, 2},
        {BoxAnswer::Yes, {"s1.txt", "s2.txt", "s3.txt"}, 3},
    };
    RunAsEachUser([this, &rows] {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.count);
            TempDir folder;
            folder.MakeFile("a.txt");
            chmod(folder.MakeFile("b.txt", "locked").c_str(), 0444);
            folder.MakeFile("c.txt", "third");
            Start();
            Type(kFolderEdit, folder.Path());
            Type(kExtensionEdit, "txt");
            FillSerial("s", "1", "1");
            ExpectReadOnlyQuestion(folder / "b.txt", row.answer);
            ExpectDone(row.count);
            Enter();
            EXPECT_EQ(folder.Names(), row.after);
            // The question came while the run held the status line.
            EXPECT_EQ(m_ws.Boxes()[m_ws.Boxes().size() - 2].statusLine,
                      "変更中ですのでしばらくお待ちください");
            EXPECT_EQ(folder.Read(row.answer == BoxAnswer::No ? "s2.txt" : "s3.txt"), "third");
        }
    });
}

TEST_F(SerialRunTest, BracketEntriesKeepTheirNameAndUseNoNumberButCount) {
    m_work.MakeFile("1.txt");
    m_work.MakeFile("[keep].txt");
    m_work.MakeFile("a.txt");
    Start();
    OpenFolder("txt");
    ASSERT_EQ(List(), (Names{"1.txt", "[keep].txt", "a.txt"}));
    FillSerial("s", "1", "1");
    ExpectDone(3);
    Enter();
    EXPECT_EQ(m_work.Names(), (Names{"[keep].txt", "s1.txt", "s2.txt"}));
}

// A file that went away after the listing: the question (it cannot be written), then
// the failed rename. What was renamed stays renamed; the list is not read again.
TEST_F(SerialRunTest, AFailureOnTheThirdEntryStopsTheRunAndKeepsTheFirstTwo) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        m_work.MakeFile(name);
    }
    StartRecording();
    OpenFolder("txt");
    FillSerial("s", "1", "1");
    ASSERT_EQ(unlink((m_work / "c.txt").c_str()), 0);
    ExpectReadOnlyQuestion(m_work / "c.txt", BoxAnswer::Yes);
    ExpectRenameFailed(kFileMissing);
    Enter();

    EXPECT_EQ(m_work.Names(), (Names{"d.txt", "s1.txt", "s2.txt"}));
    ASSERT_EQ(m_ws.Boxes().size(), 2u);
    EXPECT_EQ(m_ws.Boxes()[1].statusLine, "上書き禁止があったら解除してください");
    EXPECT_EQ(List(), (Names{"a.txt", "b.txt", "c.txt", "d.txt"}));
    EXPECT_EQ(m_recorder->progress, (std::vector<int>{1, 2, 0}));
    ExpectReset(true);
}

// Renames never replace: the run stops at the name that exists, and both files keep
// what they hold.
TEST_F(SerialRunTest, ANameThatExistsStopsTheRunAndNoFileIsReplaced) {
    m_work.MakeFile("a.txt", "A");
    m_work.MakeFile("b.txt", "B");
    m_work.MakeFile("s2.txt", "S");
    Start();
    OpenFolder("txt");
    FillSerial("s", "1", "1");
    ExpectRenameFailed(kNameTaken);
    Enter();
    EXPECT_EQ(m_work.Names(), (Names{"b.txt", "s1.txt", "s2.txt"}));
    EXPECT_EQ(m_work.Read("s1.txt"), "A");
    EXPECT_EQ(m_work.Read("b.txt"), "B");
    EXPECT_EQ(m_work.Read("s2.txt"), "S");
}

TEST_F(SerialRunTest, AFileThatAlreadyHasItsNewNameCountsAsRenamed) {
    m_work.MakeFile("s1.txt", "one");
    m_work.MakeFile("t.txt", "two");
    Start();
    OpenFolder("txt");
    FillSerial("s", "1", "1");
    ExpectDone(2);
    Enter();
    EXPECT_EQ(m_work.Names(), (Names{"s1.txt", "s2.txt"}));
    EXPECT_EQ(m_work.Read("s1.txt"), "one");
    EXPECT_EQ(m_work.Read("s2.txt"), "two");
}

TEST_F(SerialRunTest, ANewNameWithASlashFailsAndNothingLeavesTheFolder) {
    m_work.MakeFolder("sub");
    m_work.MakeFile("a.txt");
    Start();
    OpenFolder("txt");
    FillSerial("sub/x", "1", "1");
    ExpectRenameFailed(kNameRefused);
    Enter();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "sub"}));
    EXPECT_TRUE(m_work.Names("sub").empty());
}

// With the extension "*" the list holds the back entry and folder entries; their texts
// name no file, so each brings the question, and a Yes ends in the failed rename.
TEST_F(SerialRunTest, FolderEntriesAreAskedAboutAndCannotBeRenamed) {
    m_work.MakeFolder("sub");
    m_work.MakeFile("a.txt");
    Start();
    OpenFolder("*");
    ASSERT_EQ(List(), (Names{"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> sub", "a.txt"}));
    FillSerial("s", "1", "1");
    ExpectReadOnlyQuestion(m_work / "< ← 戻る >", BoxAnswer::Yes);
    ExpectRenameFailed(kNameRefused);
    Enter();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "sub"}));

    ExpectReadOnlyQuestion(m_work / "< ← 戻る >", BoxAnswer::No);
    ExpectReadOnlyQuestion(m_work / "<<ﾌｫﾙﾀﾞ>> sub", BoxAnswer::Yes);
    ExpectRenameFailed(kNameRefused);
    Enter();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "sub"}));
}

// A wildcard in the extension field lists by the pattern, but no file may be given a
// name holding it: the run stops at the first file, which keeps its name and extension.
TEST_F(SerialRunTest, ANewNameHoldingAWildcardFailsTheRename) {
    for (const std::string extension : {"?ng", "*", "p*g"}) {
        SCOPED_TRACE(extension);
        TempDir work;
        work.MakeFile("b.png", "b");
        work.MakeFile("c.jng", "c");
        Start();
        Type(kExtensionEdit, extension);
        Type(kFolderEdit, work.Path());
        ASSERT_FALSE(List().empty());
        FillSerial("p", "1", "1");
        if (extension == "*") {
            ExpectReadOnlyQuestion(work / "< ← 戻る >", BoxAnswer::No);
        }
        ExpectRenameFailed(kNameRefused);
        Enter();
        EXPECT_EQ(work.Names(), (Names{"b.png", "c.jng"}));
        EXPECT_EQ(work.Read("b.png"), "b");
    }
}

// An edit holding more than its limit (text no keyboard could enter) stops the run
// with the limit message, and the window is not left locked.
TEST_F(SerialRunTest, AnEditOverItsLimitEndsTheRunUnlocked) {
    m_work.MakeFile("a.txt");
    Start();
    OpenFolder("txt");
    FillSerial("s", "1", "1");
    Model().SetText(kStartNumberEdit, "123456");
    m_ws.ExpectBox("Morvane", "5 文字以内で入力してください", BoxKind::Warning);
    Enter();
    EXPECT_EQ(m_work.Names(), (Names{"a.txt"}));
    ExpectReset(true);
}

// Every input check of the three runs, with inputs that are otherwise complete: the
// status text while the box is open, the box, the controls reset afterwards, and no file
// touched. Where two inputs are wrong, the earlier check speaks.
TEST_F(SerialRunTest, InputChecksStopBeforeAnyFileIsTouched) {
    enum class Mode { Serial, Extension, Upper, Lower };
    struct Row {
        const char* name;
        Mode mode;
        char check;  // the check that speaks
        std::string folder = "work", extension = "jpg", newName = "n", digits = "1", start = "1",
                    newExtension = "png";
    };
    struct Texts {
        std::string status, box;
    };
    const std::map<char, Texts> texts = {
        {'a', {"フォルダパスがからっぽじゃないですか？", "「変更先のフォルダ」を入力してください"}},
        {'b', {"拡張子をちゃんと指定しましょう", "「変更するファイルの拡張子」を入力してください"}},
        {'c',
         {"ファイル名を指定しないと変更できませんよ", "「変更後のファイル名」を入力してください"}},
        {'d',
         {"指定した番号から順にファイル名に連番を付けます",
          "「連番の開始番号」を入力してください"}},
        {'e',
         {"連番なんだから数字だけを入力してください",
          "「連番の開始番号」には整数値のみ入力してください"}},
        {'f', {"ケタ数がからっぽですよ", "「連番のケタ数」を入力してください"}},
        {'g',
         {"ケタ数は１～５までの数字を入力しましょう",
          "「連番のケタ数」に不正な値が入力されています"}},
        {'h',
         {"フォルダの中身がからっぽじゃありませんか？",
          "変更できるファイルがありません。\nファイルのパス、拡張子を確認してください。"}},
        {'i', {"桁数を考慮して番号を決めてください", "連番開始番号とケタ数の組み合わせが不正です"}},
        {'j',
         {"ファイル数との組み合わせを考慮してください",
          "この連番開始番号では変換中に連番がいっぱいになります"}},
        {'k', {"拡張子をちゃんと指定しましょう", "「拡張子変換後の拡張子名」を入力してください"}},
    };
    // Two files a.jpg and b.jpg; each row spoils what its name says.
    const Row rows[] = {
        {.name = "serial/folder empty", .mode = Mode::Serial, .check = 'a', .folder = ""},
        {.name = "serial/extension empty", .mode = Mode::Serial, .check = 'b', .extension = ""},
        {.name = "serial/new name empty", .mode = Mode::Serial, .check = 'c', .newName = ""},
        {.name = "serial/start empty", .mode = Mode::Serial, .check = 'd', .start = ""},
        {.name = "serial/start not digits", .mode = Mode::Serial, .check = 'e', .start = "1a"},
        {.name = "serial/start a full-width digit",
         .mode = Mode::Serial,
         .check = 'e',
         .start = "\xef\xbc\x91"},
        {.name = "serial/digits empty", .mode = Mode::Serial, .check = 'f', .digits = ""},
        {.name = "serial/digits 0", .mode = Mode::Serial, .check = 'g', .digits = "0"},
        {.name = "serial/digits 6", .mode = Mode::Serial, .check = 'g', .digits = "6"},
        {.name = "serial/list empty", .mode = Mode::Serial, .check = 'h', .extension = "gif"},
        {.name = "serial/start beyond the width",
         .mode = Mode::Serial,
         .check = 'i',
         .start = "10"},
        {.name = "serial/numbers run out", .mode = Mode::Serial, .check = 'j', .start = "9"},
        {.name = "serial/folder before new name",
         .mode = Mode::Serial,
         .check = 'a',
         .folder = "",
         .newName = ""},
        {.name = "serial/new name before digits",
         .mode = Mode::Serial,
         .check = 'c',
         .newName = "",
         .digits = "7"},
        {.name = "serial/start before digits",
         .mode = Mode::Serial,
         .check = 'e',
         .digits = "",
         .start = "x"},
        {.name = "serial/digits before list",
         .mode = Mode::Serial,
         .check = 'g',
         .extension = "gif",
         .digits = "8"},
        {.name = "serial/list before start",
         .mode = Mode::Serial,
         .check = 'h',
         .extension = "gif",
         .start = "10"},
        {.name = "extension/folder empty", .mode = Mode::Extension, .check = 'a', .folder = ""},
        {.name = "extension/extension empty",
         .mode = Mode::Extension,
         .check = 'b',
         .extension = ""},
        {.name = "extension/new extension empty",
         .mode = Mode::Extension,
         .check = 'k',
         .newExtension = ""},
        {.name = "extension/list empty", .mode = Mode::Extension, .check = 'h', .extension = "gif"},
        {.name = "extension/extension before new extension",
         .mode = Mode::Extension,
         .check = 'b',
         .extension = "",
         .newExtension = ""},
        {.name = "extension/new extension before list",
         .mode = Mode::Extension,
         .check = 'k',
         .extension = "gif",
         .newExtension = ""},
        {.name = "upper/folder empty", .mode = Mode::Upper, .check = 'a', .folder = ""},
        {.name = "upper/extension empty", .mode = Mode::Upper, .check = 'b', .extension = ""},
        {.name = "lower/list empty", .mode = Mode::Lower, .check = 'h', .extension = "gif"},
        {.name = "lower/folder before extension",
         .mode = Mode::Lower,
         .check = 'a',
         .folder = "",
         .extension = ""},
    };
    m_work.MakeFile("a.jpg");
    m_work.MakeFile("b.jpg");
    const Names files = m_work.Names();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        StartRecording();
        if (!r.folder.empty()) {
            Type(kFolderEdit, m_work.Path());
        }
        Type(kExtensionEdit, r.extension);
        Type(kNewNameEdit, r.newName);
        Type(kDigitsEdit, r.digits);
        Type(kStartNumberEdit, r.start);
        if (Text(kStartNumberEdit) != r.start) {
            // The edit takes digits only from the keyboard; other text can still come
            // from elsewhere, and the run checks it.
            Model().SetText(kStartNumberEdit, r.start);
        }
        const int modeButton = r.mode == Mode::Serial      ? kSerialMode
                               : r.mode == Mode::Extension ? kExtensionMode
                               : r.mode == Mode::Upper     ? kUpperMode
                                                           : kLowerMode;
        Click(modeButton);
        Type(kNewExtensionEdit, r.newExtension);
        ASSERT_EQ(Text(kDigitsEdit), r.digits);
        ASSERT_EQ(Text(kNewExtensionEdit), r.mode == Mode::Extension ? r.newExtension : "");
        const Names list = List();
        const bool newExtensionEnabled = Enabled(kNewExtensionEdit);
        m_recorder->Clear();
        const Texts& expected = texts.at(r.check);
        m_ws.ExpectBox("入力情報エラー", expected.box, BoxKind::Warning);
        Enter();

        EXPECT_EQ(m_ws.Boxes().back().statusLine, expected.status);
        ExpectReset(r.mode == Mode::Serial);
        EXPECT_EQ(Enabled(kNewExtensionEdit), newExtensionEnabled);
        EXPECT_EQ(Enabled(kNewExtensionLabel), newExtensionEnabled);
        EXPECT_EQ(m_work.Names(), files);
        EXPECT_EQ(List(), list);
        EXPECT_TRUE(m_recorder->progress.empty());
        // Only the serial run locks the window; the others disable only the serial-only
        // controls, after the reset.
        EXPECT_EQ(m_recorder->disabled,
                  r.mode == Mode::Serial ? FullSetInLockOrder() : SerialOnlyInOrder());
    }
}

}  // namespace
}  // namespace morvane::test
