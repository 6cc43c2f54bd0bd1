// The settings file: start-up reads the remembered folder; the exit procedure writes or
// deletes it, asks its questions, and keeps the window open on every failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "MainWindowFixture.h"

namespace morvane::test {
namespace {

using namespace res;

constexpr const char* kIni = "Morvane.ini";

constexpr const char* kOpenErrorCaption = "ファイルオープンエラー";
constexpr const char* kCannotRead = "設定ファイルが読めません";
constexpr const char* kNewFileCaption = "設定ファイルファイル新規作成";
constexpr const char* kEmptyFolder =
    "フォルダのパスが空ですよ！\nチェックボックスを「OFF」にしてから終了してください。";
constexpr const char* kUncheckToLeave = "チェックボックスを「OFF」にしてから終了してください。";
constexpr const char* kCreateCaption = "設定ファイル新規作成";
constexpr const char* kCreateQuestion =
    "設定ファイルをルートディレクトリに新規作成します。\nよろしいですか？";
constexpr const char* kBadFolderCaption = "ファイルのフォルダの不正";
constexpr const char* kBadFolderQuestion =
    "現在入力されている「ファイルのフォルダ」には\nアクセスできませんが、設定ファイルに保存しますか"
    "？";
constexpr const char* kWriteErrorCaption = "ファイル作成エラー";
constexpr const char* kCannotCreate =
    "設定ファイルが作成できません。\nチェックボックスを「OFF」にしてから終了してください。";
constexpr const char* kCannotWrite =
    "設定ファイルに書き込みできません。\nチェックボックスを「OFF」にしてから終了してください。";

struct Box {
    std::string caption;
    std::string text;
    BoxKind kind;
    BoxAnswer answer;
};

// XDG_CONFIG_HOME set for one test and put back afterwards.
class ScopedConfigHome {
  public:
    explicit ScopedConfigHome(const std::string& value) {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            m_old = old;
        }
        setenv("XDG_CONFIG_HOME", value.c_str(), 1);
    }
    ~ScopedConfigHome() {
        if (m_old) {
            setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

  private:
    std::optional<std::string> m_old;
};

class SettingsFileTest : public MainWindowTest {
  protected:
    void Expect(const std::vector<Box>& boxes) {
        for (const Box& box : boxes) {
            m_ws.ExpectBox(box.caption, box.text, box.kind, box.answer);
        }
    }
    std::optional<std::string> Settings(const TempDir& folder, const std::string& relative) {
        if (!folder.Exists(relative)) {
            return std::nullopt;
        }
        return folder.Read(relative);
    }
    std::optional<std::string> Settings() { return Settings(m_program, kIni); }
    // Makes the program's folder read-only, as for an installed copy.
    void InstallReadOnly() { ASSERT_EQ(chmod(m_program.Path().c_str(), 0555), 0); }
};

TEST_F(SettingsFileTest, StartUpOpensTheRememberedFolder) {
    struct Row {
        const char* what;
        std::optional<std::string> content;
        int checked;
        std::string folder;
        std::vector<Box> boxes;
    };
    m_work.MakeFile("a.txt");
    const std::string longFolder = "/" + std::string(499, 'x');
    const Row rows[] = {
        {"no settings file", std::nullopt, 0, "", {}},
        {"a folder", m_work.Path(), 1, m_work.Path(), {}},
        {"a line end added by hand", m_work.Path() + "\n", 1, m_work.Path(), {}},
        {"a CR LF added by hand", m_work.Path() + "\r\n", 1, m_work.Path(), {}},
        {"only the first line", m_work.Path() + "\nsecond line", 1, m_work.Path(), {}},
        {"the longest folder the field holds, whole", longFolder, 1, longFolder, {}},
        {"an empty file",
         "",
         1,
         "",
         {{kOpenErrorCaption, kCannotRead, BoxKind::Warning, BoxAnswer::Ok}}},
        {"a line longer than the field",
         longFolder + "y",
         1,
         "",
         {{kOpenErrorCaption, kCannotRead, BoxKind::Warning, BoxAnswer::Ok}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.content) {
            m_program.MakeFile(kIni, *row.content);
        }
        Expect(row.boxes);
        Start();
        EXPECT_TRUE(m_ws.AllExpectedShown());
        EXPECT_EQ(Model().Check(kRememberFolder), row.checked);
        EXPECT_EQ(Text(kFolderEdit), row.folder);
        // The folder's entries, the drives for an empty field, nothing for a missing folder.
        std::vector<std::string> entries;
        if (row.folder == m_work.Path()) {
            entries = {"< ← 戻る >", "a.txt"};
        } else if (row.folder.empty()) {
            entries = {"/ ドライブ"};
        }
        EXPECT_EQ(List(), entries);
        // Whatever start-up reported, the window is in serial mode.
        EXPECT_FALSE(Enabled(kNewExtensionEdit));
        EXPECT_FALSE(Enabled(kNewExtensionLabel));
        EXPECT_EQ(Model().Check(kSerialMode), 1);
        std::remove((m_program / kIni).c_str());
    }
}

// Every answer path of the exit procedure: the window's state, the boxes, and the
// settings file's bytes afterwards.
TEST_F(SettingsFileTest, TheExitProcedureWritesOrDeletesOrKeepsTheWindowOpen) {
    struct Row {
        const char* what;
        bool checked;
        std::optional<std::string> before;
        std::string folder;
        std::vector<Box> boxes;
        bool closes;
        std::optional<std::string> after;
    };
    const std::string work = m_work.Path();
    const std::string missing = m_work / "missing";
    const Row rows[] = {
        {"checked, file present: rewritten", true, "/old", work, {}, true, work},
        {"checked, no file, create: Yes",
         true,
         std::nullopt,
         work,
         {{kCreateCaption, kCreateQuestion, BoxKind::Question, BoxAnswer::Yes}},
         true,
         work},
        {"checked, no file, create: No",
         true,
         std::nullopt,
         work,
         {{kCreateCaption, kCreateQuestion, BoxKind::Question, BoxAnswer::No},
          {kNewFileCaption, kUncheckToLeave, BoxKind::Information, BoxAnswer::Ok}},
         false,
         std::nullopt},
        {"checked, empty folder field",
         true,
         "/old",
         "",
         {{kNewFileCaption, kEmptyFolder, BoxKind::Information, BoxAnswer::Ok}},
         false,
         "/old"},
        {"checked, inaccessible folder saved: Yes",
         true,
         "/old",
         missing,
         {{kBadFolderCaption, kBadFolderQuestion, BoxKind::Question, BoxAnswer::Yes}},
         true,
         missing},
        // The question comes before the file is touched: No keeps the folder saved last time.
        {"checked, inaccessible folder not saved: No",
         true,
         "/old",
         missing,
         {{kBadFolderCaption, kBadFolderQuestion, BoxKind::Question, BoxAnswer::No},
          {kNewFileCaption, kUncheckToLeave, BoxKind::Information, BoxAnswer::Ok}},
         false,
         "/old"},
        {"checked, no file, inaccessible folder: Yes, then No",
         true,
         std::nullopt,
         missing,
         {{kCreateCaption, kCreateQuestion, BoxKind::Question, BoxAnswer::Yes},
          {kBadFolderCaption, kBadFolderQuestion, BoxKind::Question, BoxAnswer::No},
          {kNewFileCaption, kUncheckToLeave, BoxKind::Information, BoxAnswer::Ok}},
         false,
         std::nullopt},
        {"unchecked, file present: deleted", false, "/old", work, {}, true, std::nullopt},
        {"unchecked, no file", false, std::nullopt, work, {}, true, std::nullopt},
        {"unchecked, empty folder field", false, "/old", "", {}, true, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        if (row.before) {
            m_program.MakeFile(kIni, *row.before);
        }
        Type(kFolderEdit, row.folder);
        Model().SetCheck(kRememberFolder, row.checked ? 1 : 0);
        Expect(row.boxes);
        Window().PressEscape();
        EXPECT_TRUE(m_ws.AllExpectedShown());
        EXPECT_EQ(Window().IsOpen(), !row.closes);
        EXPECT_EQ(Settings(), row.after);
        std::remove((m_program / kIni).c_str());
    }
}

TEST_F(SettingsFileTest, TheRememberedFolderOpensAtTheNextStart) {
    m_work.MakeFile("a.txt");
    Start();
    Type(kFolderEdit, m_work.Path());
    Click(kRememberFolder);
    m_ws.ExpectBox(kCreateCaption, kCreateQuestion, BoxKind::Question, BoxAnswer::Yes);
    Window().CloseBox();
    ASSERT_FALSE(Window().IsOpen());
    EXPECT_EQ(Settings(), m_work.Path());

    Start();
    EXPECT_EQ(Model().Check(kRememberFolder), 1);
    EXPECT_EQ(Text(kFolderEdit), m_work.Path());
    EXPECT_EQ(List(), (std::vector<std::string>{"< ← 戻る >", "a.txt"}));

    // Unchecked, leaving removes the file, and the next start shows the drives.
    Click(kRememberFolder);
    Window().PressEscape();
    ASSERT_FALSE(Window().IsOpen());
    EXPECT_EQ(Settings(), std::nullopt);
    Start();
    EXPECT_EQ(Model().Check(kRememberFolder), 0);
    EXPECT_EQ(List(), (std::vector<std::string>{"/ ドライブ"}));
}

TEST_F(SettingsFileTest, AFailedWriteKeepsTheWindowOpenUntilTheBoxIsUnchecked) {
    // A folder in the settings file's place: the new content cannot take its name.
    m_program.MakeFolder(kIni);
    m_ws.ExpectBox(kOpenErrorCaption, kCannotRead, BoxKind::Warning);
    Start();
    ASSERT_EQ(Model().Check(kRememberFolder), 1) << "present, so checked";
    Type(kFolderEdit, m_work.Path());
    m_ws.ExpectBox(kWriteErrorCaption, kCannotWrite, BoxKind::Warning);
    Window().PressEscape();
    EXPECT_TRUE(Window().IsOpen());
    // Nothing half-written is left beside it.
    EXPECT_EQ(m_program.Names(), (std::vector<std::string>{kIni}));

    // Unchecked, the folder cannot be deleted as a file: the reason is shown.
    Click(kRememberFolder);
    m_ws.AnswerAll("Morvane", BoxKind::Warning, BoxAnswer::Ok);
    Window().PressEscape();
    ASSERT_EQ(m_ws.Boxes().size(), 3u);
    EXPECT_EQ(m_ws.Boxes()[2].caption, "Morvane");
    EXPECT_EQ(m_ws.Boxes()[2].kind, BoxKind::Warning);
    EXPECT_NE(m_ws.Boxes()[2].text.find(m_program / kIni), std::string::npos);
    EXPECT_TRUE(Window().IsOpen());
}

// Where the program's folder is not writable (an installed copy) the settings live in
// the user's configuration folder, created when first written and read back from there.
TEST_F(SettingsFileTest, AnInstalledCopyKeepsItsSettingsInTheUserConfigFolder) {
    TempDir home;
    ScopedConfigHome configHome(home / "config");
    InstallReadOnly();
    Start();
    EXPECT_EQ(Model().Check(kRememberFolder), 0);
    Type(kFolderEdit, m_work.Path());
    Click(kRememberFolder);
    m_ws.ExpectBox(kCreateCaption, kCreateQuestion, BoxKind::Question, BoxAnswer::Yes);
    Window().PressEscape();
    ASSERT_FALSE(Window().IsOpen());
    EXPECT_EQ(Settings(home, "config/morvane/Morvane.ini"), m_work.Path());
    EXPECT_TRUE(m_program.Names().empty());

    Start();
    EXPECT_EQ(Model().Check(kRememberFolder), 1);
    EXPECT_EQ(Text(kFolderEdit), m_work.Path());
    Click(kRememberFolder);
    Window().PressEscape();
    ASSERT_FALSE(Window().IsOpen());
    EXPECT_FALSE(home.Exists("config/morvane/Morvane.ini"));
}

TEST_F(SettingsFileTest, ASettingsFolderThatCannotBeMadeKeepsTheWindowOpen) {
    TempDir home;
    const std::string notAFolder = home.MakeFile("config");
    ScopedConfigHome configHome(notAFolder);
    InstallReadOnly();
    Start();
    Type(kFolderEdit, m_work.Path());
    Click(kRememberFolder);
    m_ws.ExpectBox(kCreateCaption, kCreateQuestion, BoxKind::Question, BoxAnswer::Yes);
    m_ws.ExpectBox(kWriteErrorCaption, kCannotCreate, BoxKind::Warning);
    Window().PressEscape();
    EXPECT_TRUE(Window().IsOpen());
    EXPECT_TRUE(m_program.Names().empty());

    Click(kRememberFolder);
    Window().PressEscape();
    EXPECT_FALSE(Window().IsOpen());
}

}  // namespace
}  // namespace morvane::test
