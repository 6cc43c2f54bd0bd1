// The settings file: start-up reads the remembered folder; the exit procedure writes or
// deletes it, asks its questions, and keeps the window open on every failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>

#include "MainWindowFixture.h"
#include "OrdinaryUser.h"

#ifdef _WIN32
#include "WideApi.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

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

#ifdef _WIN32
// What Windows says when it refuses to delete a folder as a file, or a read-only file.
const std::error_code kAccessDenied(ERROR_ACCESS_DENIED, std::system_category());
const std::error_code kIsAFolder = kAccessDenied;
#else
// What deleting a folder as a file fails with.
const std::error_code kIsAFolder = std::make_error_code(std::errc::is_a_directory);
#endif

struct Box {
    std::string caption;
    std::string text;
    BoxKind kind;
    BoxAnswer answer;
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
#ifndef _WIN32
    // Makes the program's folder read-only, as for a copy unpacked by another user.
    void InstallReadOnly() {
        ASSERT_EQ(chmod(m_program.Path().c_str(), 0555), 0);
    }
#endif
    // The window's own leave: 1049 as given, then Esc.
    void Leave(bool remember) {
        Model().SetCheck(kRememberFolder, remember ? 1 : 0);
        Window().PressEscape();
    }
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
    const std::string longFolder = Native("/") + std::string(499, 'x');
    const Row rows[] = {
        {"no settings file", std::nullopt, 0, "", {}},
        {"a folder", m_work.Path(), 1, m_work.Path(), {}},
        {"a line end added by hand", m_work.Path() + "\n", 1, m_work.Path(), {}},
        {"a CR LF added by hand", m_work.Path() + "\r\n", 1, m_work.Path(), {}},
        {"only the first line", m_work.Path() + "\nsecond line", 1, m_work.Path(), {}},
        {"a NUL byte ends the folder, as in a C string",
         m_work.Path() + std::string("\0/elsewhere\n", 12),
         1,
         m_work.Path(),
         {}},
        {"a NUL byte first", std::string("\0", 1) + m_work.Path(), 1, "", {}},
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
        // The next start would cut the line end off and open another folder.
        {"checked, a folder holding a line feed",
         true,
         "/old",
         work + Native("/new\nline"),
         {{kBadFolderCaption, kBadFolderQuestion, BoxKind::Question, BoxAnswer::Yes},
          {kWriteErrorCaption, kCannotWrite, BoxKind::Warning, BoxAnswer::Ok}},
         false,
         "/old"},
        {"checked, a folder holding a carriage return",
         true,
         std::nullopt,
         work + "\r",
         {{kCreateCaption, kCreateQuestion, BoxKind::Question, BoxAnswer::Yes},
          {kBadFolderCaption, kBadFolderQuestion, BoxKind::Question, BoxAnswer::Yes},
          {kWriteErrorCaption, kCannotWrite, BoxKind::Warning, BoxAnswer::Ok}},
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

// A folder named like the settings file can be neither written nor deleted: the write
// keeps the window open; unchecked, the window says why the deletion failed and closes.
TEST_F(SettingsFileTest, ASettingsFileThatCanBeNeitherWrittenNorDeletedNeverTrapsTheUser) {
    m_program.MakeFolder(kIni);
    m_ws.ExpectBox(kOpenErrorCaption, kCannotRead, BoxKind::Warning);
    Start();
    ASSERT_EQ(Model().Check(kRememberFolder), 1) << "present, so checked";
    Type(kFolderEdit, m_work.Path());
    m_ws.ExpectBox(kWriteErrorCaption, kCannotCreate, BoxKind::Warning);
    Leave(true);
    EXPECT_TRUE(Window().IsOpen());
    // Nothing half-written is left beside it.
    EXPECT_EQ(m_program.Names(), (std::vector<std::string>{kIni}));

    m_ws.ExpectBox("Morvane",
                   m_program / kIni + " を削除できません: " + m_system.ErrorText(kIsAFolder),
                   BoxKind::Warning);
    Leave(false);
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_TRUE(m_ws.AllExpectedShown());
    EXPECT_EQ(m_program.Names(), (std::vector<std::string>{kIni}));
}

#ifndef _WIN32  // folder permissions, and an ordinary user forked off to meet them
// A settings file the user may write in a folder the user may not: written where it
// lies, as opening it for writing always could. Deleting it then fails for an ordinary
// user, who is told why and leaves all the same; the file keeps the folder.
TEST_F(SettingsFileTest, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
    RunAsEachUser([this] {
        const bool root = geteuid() == 0;
        m_program.MakeFile(kIni, "/a/much/longer/old/folder");
        InstallReadOnly();
        Start();
        ASSERT_EQ(Model().Check(kRememberFolder), 1);
        Type(kFolderEdit, m_work.Path());
        Leave(true);
        ASSERT_FALSE(Window().IsOpen());
        EXPECT_EQ(Settings(), m_work.Path());
        EXPECT_EQ(m_program.Names(), (std::vector<std::string>{kIni}));

        Start();
        EXPECT_EQ(Text(kFolderEdit), m_work.Path());
        if (!root) {
            m_ws.ExpectBox(
                "Morvane",
                m_program / kIni + " を削除できません: " +
                    m_system.ErrorText(std::make_error_code(std::errc::permission_denied)),
                BoxKind::Warning);
        }
        Leave(false);
        EXPECT_FALSE(Window().IsOpen());
        EXPECT_EQ(Settings(), root ? std::nullopt : std::optional<std::string>(m_work.Path()));
        chmod(m_program.Path().c_str(), 0700);
    });
}

#endif

#ifndef _WIN32  // the XDG configuration folder, and folder permissions
// The same in the user's configuration folder: where an installed copy keeps it, and
// where a copy in a read-only folder finds it.
TEST_F(SettingsFileTest, AWritableFileInAConfigFolderTheUserMayNotWriteIsWrittenInPlace) {
    struct Row {
        const char* what;
        const char* program;
        std::vector<const char*> folders;
    };
    const Row rows[] = {
        {"installed copy", "usr/bin/morvane", {"usr/bin", "usr/share/morvane"}},
        {"copy in a read-only folder", "ro/morvane", {"ro"}},
    };
    RunAsEachUser([this, &rows] {
        const bool root = geteuid() == 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            TempDir layout;
            for (const char* folder : row.folders) {
                layout.MakeFolder(folder);
            }
            m_system.programPath = layout / row.program;
            m_system.environment = {{"XDG_CONFIG_HOME", layout / "xdg"}};
            const std::string settings = "xdg/morvane/Morvane.ini";
            layout.MakeFile(settings, "/old");
            ASSERT_EQ(chmod((layout / "xdg/morvane").c_str(), 0555), 0);
            ASSERT_EQ(chmod(std::string(FolderOf(m_system.programPath)).c_str(), 0555), 0);
            Start();
            ASSERT_EQ(Model().Check(kRememberFolder), 1);
            Type(kFolderEdit, m_work.Path());
            Leave(true);
            ASSERT_FALSE(Window().IsOpen());
            EXPECT_EQ(Settings(layout, settings), m_work.Path());

            Start();
            EXPECT_EQ(Text(kFolderEdit), m_work.Path());
            if (!root) {
                m_ws.ExpectBox(
                    "Morvane",
                    layout / settings + " を削除できません: " +
                        m_system.ErrorText(std::make_error_code(std::errc::permission_denied)),
                    BoxKind::Warning);
            }
            Leave(false);
            EXPECT_FALSE(Window().IsOpen());
            EXPECT_EQ(layout.Exists(settings), !root);
            EXPECT_TRUE(m_ws.AllExpectedShown());
            chmod((layout / "xdg/morvane").c_str(), 0700);
        }
    });
}

#endif

// A read-only settings file is not replaced, not even by root: the window stays open.
// Unchecking 1049 deletes it on Linux, where the folder guards the name; Windows refuses
// to delete a read-only file, and the window says so and closes.
TEST_F(SettingsFileTest, AReadOnlySettingsFileIsNotReplaced) {
    RunAsEachUser([this] {
        const std::string file = m_program.MakeFile(kIni, "/old");
#ifdef _WIN32
        ASSERT_FALSE(m_fs.SetAttributes(file, kAttrReadOnly));
#else
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
#endif
        Start();
        Type(kFolderEdit, m_work.Path());
        m_ws.ExpectBox(kWriteErrorCaption, kCannotCreate, BoxKind::Warning);
        Leave(true);
        EXPECT_TRUE(Window().IsOpen());
        EXPECT_EQ(Settings(), "/old");
#ifdef _WIN32
        m_ws.ExpectBox("Morvane", file + " を削除できません: " + m_system.ErrorText(kAccessDenied),
                       BoxKind::Warning);
#endif
        Leave(false);
        EXPECT_FALSE(Window().IsOpen());
        EXPECT_EQ(Settings(),
                  HoldsHere(On::Windows) ? std::optional<std::string>("/old") : std::nullopt);
    });
}

#ifndef _WIN32  // a symbolic link, which Windows makes only for a privileged user

TEST_F(SettingsFileTest, ASettingsFileThatIsALinkIsWrittenThroughToItsTarget) {
    TempDir elsewhere;
    const std::string target = elsewhere.MakeFile("real.ini", "/old");
    ASSERT_EQ(symlink(target.c_str(), (m_program / kIni).c_str()), 0);
    Start();
    Type(kFolderEdit, m_work.Path());
    Leave(true);
    ASSERT_FALSE(Window().IsOpen());
    struct stat st {};
    ASSERT_EQ(lstat((m_program / kIni).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(elsewhere.Read("real.ini"), m_work.Path());
    EXPECT_EQ(m_program.Names(), (std::vector<std::string>{kIni}));
}

#endif

#ifndef _WIN32  // XDG, installed trees and folder permissions; Windows has its own places
// Where the settings file lives: beside a copy run from its build or unpacked folder;
// in the user's configuration folder for an installed copy (a "bin" folder with
// "../share/morvane" beside it), for every user; and in that folder for a copy whose
// own folder is not writable, when it can take the file. Each copy finds its file again
// at the next start.
TEST_F(SettingsFileTest, WhereTheSettingsFileLives) {
    struct Row {
        const char* what;
        const char* program;                             // relative to the layout's root
        std::vector<const char*> folders;                // made in the layout
        std::vector<const char*> readOnly;               // folders made read-only
        std::map<std::string, std::string> environment;  // "@" stands for the root
        const char* rootFile;                            // where the file lands, as root
        const char* userFile;                            // and as an ordinary user; "" fails
    };
    const Row rows[] = {
        {"built copy",
         "build/morvane",
         {"build"},
         {},
         {{"HOME", "@/home"}},
         "build/Morvane.ini",
         "build/Morvane.ini"},
        {"a bin folder of a build",
         "tools/bin/morvane",
         {"tools/bin"},
         {},
         {{"HOME", "@/home"}},
         "tools/bin/Morvane.ini",
         "tools/bin/Morvane.ini"},
        {"installed copy",
         "usr/bin/morvane",
         {"usr/bin", "usr/share/morvane"},
         {},
         {{"HOME", "@/home"}},
         "home/.config/morvane/Morvane.ini",
         "home/.config/morvane/Morvane.ini"},
        {"installed copy, read-only like /usr",
         "usr/bin/morvane",
         {"usr/bin", "usr/share/morvane"},
         {"usr/bin", "usr"},
         {{"HOME", "@/home"}},
         "home/.config/morvane/Morvane.ini",
         "home/.config/morvane/Morvane.ini"},
        {"relocated installed copy",
         "opt/moved/bin/morvane",
         {"opt/moved/bin", "opt/moved/share/morvane"},
         {},
         {{"HOME", "@/home"}, {"XDG_CONFIG_HOME", "@/xdg"}},
         "xdg/morvane/Morvane.ini",
         "xdg/morvane/Morvane.ini"},
        {"unpacked copy in a read-only folder",
         "ro/morvane",
         {"ro"},
         {"ro"},
         {{"HOME", "@/home"}},
         "home/.config/morvane/Morvane.ini",
         "home/.config/morvane/Morvane.ini"},
        // The user's folder cannot take it either: the program's folder stays, which
        // only root can write.
        {"read-only unpacked copy, read-only home",
         "ro/morvane",
         {"ro", "home"},
         {"ro", "home"},
         {{"HOME", "@/home"}},
         "ro/Morvane.ini",
         ""},
        {"installed copy without a home",
         "usr/bin/morvane",
         {"usr/bin", "usr/share/morvane"},
         {},
         {},
         "",
         ""},
    };
    RunAsEachUser([this, &rows] {
        const bool root = geteuid() == 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            TempDir layout;
            for (const char* folder : row.folders) {
                layout.MakeFolder(folder);
            }
            m_system.programPath = layout / row.program;
            m_system.environment.clear();
            for (const auto& [name, value] : row.environment) {
                m_system.environment[name] =
                    value[0] == '@' ? layout.Path() + value.substr(1) : value;
            }
            for (const char* folder : row.readOnly) {
                ASSERT_EQ(chmod((layout / folder).c_str(), 0555), 0);
            }
            const std::string file = root ? row.rootFile : row.userFile;

            Start();
            EXPECT_EQ(Model().Check(kRememberFolder), 0);
            Type(kFolderEdit, m_work.Path());
            m_ws.ExpectBox(kCreateCaption, kCreateQuestion, BoxKind::Question, BoxAnswer::Yes);
            if (file.empty()) {
                m_ws.ExpectBox(kWriteErrorCaption, kCannotCreate, BoxKind::Warning);
            }
            Leave(true);
            EXPECT_TRUE(m_ws.AllExpectedShown());
            EXPECT_EQ(Window().IsOpen(), file.empty());
            if (file.empty()) {
                Leave(false);
                EXPECT_FALSE(Window().IsOpen());
            } else {
                EXPECT_EQ(Settings(layout, file), m_work.Path());
                Start();
                EXPECT_EQ(Model().Check(kRememberFolder), 1);
                EXPECT_EQ(Text(kFolderEdit), m_work.Path());
                Leave(false);
                EXPECT_FALSE(Window().IsOpen());
                EXPECT_FALSE(layout.Exists(file));
            }
            for (const char* folder : row.readOnly) {
                chmod((layout / folder).c_str(), 0755);
            }
        }
    });
}

TEST_F(SettingsFileTest, ASettingsFolderThatCannotBeMadeKeepsTheWindowOpen) {
    TempDir home;
    const std::string notAFolder = home.MakeFile("config");
    m_system.environment["XDG_CONFIG_HOME"] = notAFolder;
    m_system.programPath = m_program / "usr/bin/morvane";
    m_program.MakeFolder("usr/bin");
    m_program.MakeFolder("usr/share/morvane");
    Start();
    Type(kFolderEdit, m_work.Path());
    Click(kRememberFolder);
    m_ws.ExpectBox(kCreateCaption, kCreateQuestion, BoxKind::Question, BoxAnswer::Yes);
    m_ws.ExpectBox(kWriteErrorCaption, kCannotCreate, BoxKind::Warning);
    Window().PressEscape();
    EXPECT_TRUE(Window().IsOpen());
    EXPECT_EQ(m_program.Names("usr/bin"), std::vector<std::string>{});

    Click(kRememberFolder);
    Window().PressEscape();
    EXPECT_FALSE(Window().IsOpen());
}
#endif

}  // namespace
}  // namespace morvane::test
