// The main window on the Windows file system: drives, folders, a run and the settings
// file, as a user of the original platform sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "CFilePropertyDlg.h"
#include "CRenameDlg.h"
#include "ResourceIds.h"
#include "ScriptedWindowSystem.h"
#include "TempDir.h"
#include "TestSystem.h"
#include "WideApi.h"
#include "Win32FileSystem.h"

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

// Runs the real CRenameDlg on real folders: Win32FileSystem touches the disk, m_ws answers the
// boxes, and the tests act through the dialog, then read its model and the folder. Files are made
// before the folder is typed, since typing it fills the list. Start must come before the helpers,
// as m_dialog is null until then. Apart from the program's path, m_system answers as the machine
// itself does.
class MainWindowOnWindowsTest : public ::testing::Test {
  protected:
    // The settings file is kept beside this path, so a test starts in an empty folder without one.
    // Morvane.exe itself is not created; its path is enough.
    MainWindowOnWindowsTest() { m_system.programPath = m_program / "Morvane.exe"; }

    // A second call plays the next start of the program: a new dialog is built over the same
    // folders and window system, and the old one goes when m_dialog is assigned.
    void Start() {
        m_dialog = std::make_unique<CRenameDlg>(m_ws, m_fs, m_system);
        // m_ws keeps a bare pointer to the model, so it must be pointed at the new dialog on each
        // start, and before Initialize, so that a box opened while starting reads the right status
        // line.
        m_ws.WatchStatusLine(&m_dialog->Model(), kStatusLine);
        m_dialog->Initialize();
    }
    DialogModel& Model() { return m_dialog->Model(); }
    const Names& List() { return Model().Entries(kCandidateList); }
    std::string Text(int id) { return Model().Text(id); }
    void Type(int id, const std::string& text) { m_dialog->TypeText(id, text); }
    // Finds the entry by its exact text and passes its index on. When the entry is missing,
    // ASSERT_NE leaves just this helper: the test is marked failed, but its next lines still run.
    void DoubleClick(const std::string& entry) {
        const auto where = std::find(List().begin(), List().end(), entry);
        ASSERT_NE(where, List().end()) << "no entry " << entry;
        // The index is worked out before the call, since the double click may refill the list and
        // invalidate the iterator.
        m_dialog->DoubleClickEntry(kCandidateList, static_cast<int>(where - List().begin()));
    }
    bool Listed(const std::string& entry) {
        return std::find(List().begin(), List().end(), entry) != List().end();
    }

    TempDir m_work;
    TempDir m_program;
    Win32FileSystem m_fs;
    ProgramInFolder m_system;
    ScriptedWindowSystem m_ws;
    // Declared last and so destroyed first, while the window system, system and file system it was
    // given still exist.
    std::unique_ptr<CRenameDlg> m_dialog;
};

TEST_F(MainWindowOnWindowsTest, TheDrivesReadCDriveFirstAndOpenAtTheirRoot) {
    Start();
    // Without a settings file no folder is remembered, and an empty folder field lists the drives.
    ASSERT_EQ(Text(kFolderEdit), "");
    ASSERT_FALSE(List().empty());
    EXPECT_EQ(List().front(), "C ドライブ");
    DoubleClick("C ドライブ");
    EXPECT_EQ(Text(kFolderEdit), "C:");
    // The root has no back entry; its folders are listed by name.
    EXPECT_FALSE(Listed("< ← 戻る >"));
    // Listed compares exactly, so the folder has to be spelt in lower case on the disk, as Wine
    // makes it.
    EXPECT_TRUE(Listed("<<ﾌｫﾙﾀﾞ>> windows"));
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

TEST_F(MainWindowOnWindowsTest, FoldersAreJoinedAndLeftWithTheBackslash) {
    m_work.MakeFile("sub\\a.jpg");
    m_work.MakeFile("sub\\B.JPG");
    m_work.MakeFile("sub\\c.txt");
    Start();
    Type(kFolderEdit, m_work.Path());
    // Typing alone refills the list; the three files are absent because they lie one level down.
    EXPECT_EQ(List(), (Names{"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> sub"}));
    DoubleClick("<<ﾌｫﾙﾀﾞ>> sub");
    EXPECT_EQ(Text(kFolderEdit), m_work / "sub");
    // The order ignores case: by bytes, B.JPG would come before a.jpg.
    EXPECT_EQ(List(), (Names{"< ← 戻る >", "a.jpg", "B.JPG", "c.txt"}));
    // The system's wildcards ignore case: "JPG" lists a.jpg.
    Type(kExtensionEdit, "JPG");
    EXPECT_EQ(List(), (Names{"a.jpg", "B.JPG"}));
    // Double-clicking a file leaves the folder alone and takes over that file's own extension, so
    // the typed JPG becomes jpg.
    DoubleClick("a.jpg");
    EXPECT_EQ(Text(kFolderEdit), m_work / "sub");
    EXPECT_EQ(Text(kExtensionEdit), "jpg");
    // The filtered list above has no back entry, so the extension is emptied before going back.
    Type(kExtensionEdit, "");
    DoubleClick("< ← 戻る >");
    EXPECT_EQ(Text(kFolderEdit), m_work.Path());
    EXPECT_EQ(List(), (Names{"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> sub"}));
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

TEST_F(MainWindowOnWindowsTest, AnExtensionChangeRenamesInTheFolderAndNeverReplaces) {
    // The three files hold different texts, so the reads at the end show which file ended under
    // which name.
    m_work.MakeFile("a.txt", "A");
    m_work.MakeFile("b.txt", "B");
    m_work.MakeFile("b.log", "old");
    Start();
    Type(kFolderEdit, m_work.Path());
    Type(kExtensionEdit, "txt");
    m_dialog->ClickButton(kExtensionMode);
    Type(kNewExtensionEdit, "log");
    // a.txt is renamed; b.txt finds b.log taken, and the run stops there.
    m_ws.AnswerAll("エラー", BoxKind::Warning, BoxAnswer::Ok);
    m_dialog->PressEnter(kNewExtensionEdit);
    // A single box also shows that no completion message followed the error.
    ASSERT_EQ(m_ws.Boxes().size(), 1u);
    EXPECT_EQ(m_ws.Boxes().front().caption, "エラー");
    EXPECT_EQ(m_work.Names(), (Names{"a.log", "b.log", "b.txt"}));
    EXPECT_EQ(m_work.Read("a.log"), "A");
    EXPECT_EQ(m_work.Read("b.log"), "old");
    EXPECT_EQ(m_work.Read("b.txt"), "B");
}

// The filter "htm" lists page.htm, not page.html, which the system's wildcards reach
// through its short name; so an extension change never touches what was not asked for.
// A folder deeper than MAX_PATH lists and renames like any other.
TEST_F(MainWindowOnWindowsTest, ARunTouchesOnlyTheLongNamesAskedForAtAnyDepth) {
    std::string deep;
    // Each turn adds 41 characters. With a work path of 30, six turns give 276 and the seventh
    // gives 317, well past the 260 of MAX_PATH, while a single folder name stays at 40.
    while (m_work.Path().size() + deep.size() < 280) {
        deep += std::string(40, 'f') + "\\";
    }
    // The short folder has to come first: the deep folders are made inside m_work in the second
    // round, and would otherwise show up among the names checked in the first.
    for (const std::string& folder : {std::string(), deep}) {
        SCOPED_TRACE(folder.empty() ? "a short folder" : "a folder deeper than MAX_PATH");
        m_work.MakeFile(folder + "page.html", "html");
        m_work.MakeFile(folder + "page.htm", "htm");
        m_work.MakeFile(folder + "photo.jpg~", "backup");
        const std::string path =
            folder.empty() ? m_work.Path() : m_work / folder.substr(0, folder.size() - 1);
        Start();
        Type(kFolderEdit, path);
        Type(kExtensionEdit, "htm");
        EXPECT_EQ(List(), Names{"page.htm"});
        // The short name of photo.jpg~ ends in .JPG, so the system's own matching could bring it
        // in here.
        Type(kExtensionEdit, "jpg");
        EXPECT_EQ(List(), Names{});
        // The run works on the extension typed last, so the filter goes back to htm before it
        // starts.
        Type(kExtensionEdit, "htm");
        m_dialog->ClickButton(kExtensionMode);
        Type(kNewExtensionEdit, "txt");
        // The count of 1 is part of the check: taking page.html along would make it 2.
        m_ws.ExpectBox("変換終了", "1個のファイル名変更が終了しました", BoxKind::Information);
        m_dialog->PressEnter(kNewExtensionEdit);
        EXPECT_TRUE(m_ws.AllExpectedShown());
        const std::string relative = folder.empty() ? "" : folder.substr(0, folder.size() - 1);
        EXPECT_EQ(m_work.Names(relative), (Names{"page.html", "page.txt", "photo.jpg~"}));
        EXPECT_EQ(m_work.Read(folder + "page.html"), "html");
        EXPECT_EQ(m_work.Read(folder + "page.txt"), "htm");
        EXPECT_EQ(m_work.Read(folder + "photo.jpg~"), "backup");
    }
}

// Names are UTF-8 inside: only ASCII letters change, and each change of case alone
// renames the file in place of itself.
TEST_F(MainWindowOnWindowsTest, UpperCaseChangesOnlyAsciiLetters) {
    // The literal is split before the "a" because a hex escape runs on through every hex digit
    // that follows it.
    m_work.MakeFile(
        "\xe5\x86\x99\xe7\x9c\x9f"
        "a.txt",
        "1");  // 写真a.txt
    // Unicode has a capital for ÿ, so a conversion that went beyond ASCII would change this name.
    m_work.MakeFile(
        "\xc3\xbf"
        "b.txt",
        "2");  // ÿb.txt
    m_work.MakeFile("Ab.Txt", "3");
    Start();
    Type(kFolderEdit, m_work.Path());
    Type(kExtensionEdit, "txt");
    m_dialog->ClickButton(kUpperMode);
    m_ws.ExpectBox("変換終了", "3個のファイル名変更が終了しました", BoxKind::Information);
    m_dialog->PressEnter(kFolderEdit);
    EXPECT_TRUE(m_ws.AllExpectedShown());
    // Names sorts by bytes, which puts 41 before C3 before E5.
    EXPECT_EQ(m_work.Names(), (Names{"AB.TXT",
                                     "\xc3\xbf"
                                     "B.TXT",
                                     "\xe5\x86\x99\xe7\x9c\x9f"
                                     "A.TXT"}));
    EXPECT_EQ(m_work.Read("\xe5\x86\x99\xe7\x9c\x9f"
                          "A.TXT"),
              "1");
}

// 2021-03-04 05:06:07 local time, as the system keeps it.
FILETIME LocalMoment() {
    // The third value is the day of the week, which SystemTimeToFileTime ignores.
    SYSTEMTIME local{2021, 3, 0, 4, 5, 6, 7, 0};
    FILETIME localTime{}, universal{};
    // This call changes the format but not the time zone; the next one moves the local time to
    // UTC, which SetFileTime expects.
    SystemTimeToFileTime(&local, &localTime);
    LocalFileTimeToFileTime(&localTime, &universal);
    return universal;
}

// The real DOS attributes, the 64-bit size and both times of the original platform;
// Yes applies the box the user changed and keeps the others.
TEST_F(MainWindowOnWindowsTest, PropertiesShowTheFileAndChangeItsAttributes) {
    const std::string path = m_work.MakeFile("dated.txt", std::string(1023, 'x'));
    {
        win32::Handle file(CreateFileW(win32::WidePath(path).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        const FILETIME moment = LocalMoment();
        // The null leaves the time of last access as it is.
        ASSERT_TRUE(SetFileTime(file.Get(), &moment, nullptr, &moment));
    }
    ASSERT_FALSE(m_fs.SetAttributes(path, kAttrHidden | kAttrReadOnly | kAttrArchive));
    Start();
    Type(kFolderEdit, m_work.Path());
    // Index 0 is the back entry. The file is listed although it is hidden.
    Model().SetCurSel(kCandidateList, 1);
    ASSERT_EQ(Model().EntryText(kCandidateList, 1), "dated.txt");
    std::string location, size, created, modified;
    // Starting at -1 keeps a dialog that never ran from passing: the sum checked below would be -3
    // instead of 3.
    int readOnly = -1, hidden = -1, archive = -1;
    // The values are read before the click on the hidden box, which changes one of them.
    m_ws.OnRunModal([&](Dialog& dialog) {
        const DialogModel& model = dialog.Model();
        location = model.Text(kPropLocation);
        size = model.Text(kPropSize);
        created = model.Text(kPropCreated);
        modified = model.Text(kPropModified);
        readOnly = model.Check(kPropReadOnly);
        hidden = model.Check(kPropHidden);
        archive = model.Check(kPropArchive);
        dialog.ClickButton(kPropHidden);
        dialog.ClickButton(kIdOk);
        return dialog.EndCode();
    });
    m_ws.ExpectBox("ファイル属性の変更",
                   "ファイルの属性が変更されていますが、場合によっては\n"
                   "他のアプリケーションに影響が出るかもしれません。\n\n"
                   "本当にファイルの属性を変更しますか？",
                   BoxKind::Question, BoxAnswer::Yes);
    m_dialog->ClickButton(kPropertiesButton);
    EXPECT_TRUE(m_ws.AllExpectedShown());
    EXPECT_EQ(location, path);
    // 1023 bytes are just short of 1024, so a size rounded down would read 0 KB.
    EXPECT_EQ(size, "1 KB （1023 バイト）");
    EXPECT_EQ(created, "2021年03月04日 05時06分07秒");
    EXPECT_EQ(modified, "2021年03月04日 05時06分07秒");
    EXPECT_EQ(readOnly + hidden + archive, 3);
    EXPECT_EQ(m_fs.GetAttributes(path), kAttrReadOnly | kAttrArchive);
}

TEST_F(MainWindowOnWindowsTest, TheRememberedFolderIsStoredInShiftJisBesideTheProgram) {
    const std::string folder = m_work.MakeFolder("\xe5\x86\x99\xe7\x9c\x9f");  // 写真
    Start();
    Type(kFolderEdit, folder);
    Model().SetCheck(kRememberFolder, 1);
    m_ws.ExpectBox("設定ファイル新規作成",
                   "設定ファイルをルートディレクトリに新規作成します。\nよろしいですか？",
                   BoxKind::Question, BoxAnswer::Yes);
    // Leaving the window is what writes the file; as none exists yet, the question comes first.
    m_dialog->PressEscape();
    EXPECT_TRUE(m_ws.AllExpectedShown());
    const std::string stored = m_program.Read("Morvane.ini");
    EXPECT_EQ(stored, m_system.StoredText(folder));
    // The comparison above would also hold if StoredText left the name in UTF-8, so the Shift_JIS
    // bytes of 写真 are checked on their own.
    EXPECT_NE(stored.find("\\\x8e\xca\x90\x5e"), std::string::npos);

    // The next start opens it again, as would a copy of the original program.
    m_ws = ScriptedWindowSystem();
    // No box is expected now, so a question on this start would fail the test.
    Start();
    EXPECT_EQ(Text(kFolderEdit), folder);
    EXPECT_EQ(Model().Check(kRememberFolder), 1);
}

}  // namespace
}  // namespace morvane::test
