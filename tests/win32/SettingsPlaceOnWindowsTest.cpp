// Where the settings file lives on Windows: beside the program while its folder takes a
// new file, else in %APPDATA%\Morvane; without a usable APPDATA the program's folder
// stays, and writing there fails with its warning. The folder that takes no file is a
// read-only volume mounted for the run (MORVANE_READONLY_VOLUME): Wine, run as root,
// writes into a folder without write permission, so only a volume refuses everyone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "MainWindowFixture.h"
#include "ResultParts.h"
#include "WideApi.h"

namespace morvane::test {
namespace {

using namespace res;

constexpr const char* kIni = "Morvane.ini";
constexpr const char* kCreateCaption = "設定ファイル新規作成";
constexpr const char* kCreateQuestion =
    "設定ファイルをルートディレクトリに新規作成します。\nよろしいですか？";
constexpr const char* kWriteErrorCaption = "ファイル作成エラー";
constexpr const char* kCannotCreate =
    "設定ファイルが作成できません。\nチェックボックスを「OFF」にしてから終了してください。";

// The read-only volume as Wine names the host's folder; empty when the run has none.
std::string ReadOnlyVolume() {
    const char* host = std::getenv("MORVANE_READONLY_VOLUME");
    if (host == nullptr || *host == '\0') {
        return {};
    }
    const std::string volume = "Z:" + Native(host);
    const DWORD attributes = GetFileAttributesW(win32::WidePath(volume).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
               ? volume
               : std::string();
}

class SettingsPlaceOnWindowsTest : public MainWindowTest {
  protected:
    void SetUp() override {
        m_readOnly = ReadOnlyVolume();
        if (m_readOnly.empty()) {
            GTEST_SKIP() << "no read-only volume mounted (see the output of "
                            "win32_readonly_volume)";
        }
    }
    void Leave(bool remember) {
        Model().SetCheck(kRememberFolder, remember ? 1 : 0);
        Window().PressEscape();
    }

    std::string m_readOnly;
};

// The volume refuses a new file although nothing in its attributes says so: the rule
// must try, not read the read-only attribute.
TEST_F(SettingsPlaceOnWindowsTest, AReadOnlyVolumeTakesNoFileWhateverItsAttributesSay) {
    EXPECT_EQ(*m_fs.GetAttributes(m_readOnly) & kAttrReadOnly, 0u);
    EXPECT_FALSE(m_fs.CanCreateFileIn(m_readOnly));
    EXPECT_TRUE(m_fs.CanCreateFileIn(m_program.Path()));
    EXPECT_EQ(m_program.Names(), std::vector<std::string>{}) << "the trial file is gone";
    EXPECT_FALSE(m_fs.CanCreateFileIn(m_program / "missing"));
}

TEST_F(SettingsPlaceOnWindowsTest, BesideTheProgramOrInTheUsersApplicationData) {
    TempDir appData;
    struct Row {
        const char* what;
        bool readOnlyProgramFolder;
        std::optional<std::string> appData;  // "@" stands for the test's folder
        std::string file;                    // where it lands; empty: nowhere, a warning
    };
    const Row rows[] = {
        {"a program folder that takes files", false, "@", m_program / kIni},
        {"a read-only program folder", true, "@", appData / "Morvane\\Morvane.ini"},
        {"a read-only program folder, APPDATA unset", true, std::nullopt, ""},
        {"a read-only program folder, APPDATA not a full path", true, "Roaming", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_system.programPath =
            (row.readOnlyProgramFolder ? m_readOnly : m_program.Path()) + "\\morvane.exe";
        m_system.environment.clear();
        if (row.appData) {
            m_system.environment["APPDATA"] = *row.appData == "@" ? appData.Path() : *row.appData;
        }

        Start();
        EXPECT_EQ(Model().Check(kRememberFolder), 0);
        Type(kFolderEdit, m_work.Path());
        m_ws.ExpectBox(kCreateCaption, kCreateQuestion, BoxKind::Question, BoxAnswer::Yes);
        if (row.file.empty()) {
            m_ws.ExpectBox(kWriteErrorCaption, kCannotCreate, BoxKind::Warning);
        }
        Leave(true);
        EXPECT_TRUE(m_ws.AllExpectedShown());
        EXPECT_EQ(Window().IsOpen(), row.file.empty());
        if (row.file.empty()) {
            Leave(false);
            EXPECT_FALSE(Window().IsOpen());
            EXPECT_EQ(appData.Names(), std::vector<std::string>{});
            continue;
        }
        // Nothing lands anywhere else.
        EXPECT_EQ(m_program.Names().size() + appData.Names().size(), 1u);
        std::string content;
        ASSERT_FALSE(ReadInto(m_fs.ReadFile(row.file), content));
        EXPECT_EQ(content, m_work.Path());

        // The next start finds it again; leaving unchecked deletes it.
        Start();
        EXPECT_EQ(Model().Check(kRememberFolder), 1);
        EXPECT_EQ(Text(kFolderEdit), m_work.Path());
        Leave(false);
        EXPECT_FALSE(Window().IsOpen());
        EXPECT_FALSE(m_fs.CanAccess(row.file, AccessMode::Exists));
        appData.Clear();
    }
}

}  // namespace
}  // namespace morvane::test
