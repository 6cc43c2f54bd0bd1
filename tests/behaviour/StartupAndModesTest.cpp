// The main window at start-up, its mode buttons and the reset of its controls.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"

namespace morvane::test {
namespace {

using namespace res;

using StartupTest = MainWindowTest;

#ifdef _WIN32
constexpr const char* kFirstDrive = "C ドライブ";
#else
constexpr const char* kFirstDrive = "/ ドライブ";
#endif

TEST_F(StartupTest, WithoutSettingsFileOpensInSerialModeWithTheDrives) {
    m_system.drives = std::vector<std::string>{"/", "/media/usb"};
    Start();
    EXPECT_TRUE(Window().IsOpen());
    EXPECT_EQ(Text(kFolderEdit), "");
    EXPECT_EQ(Text(kStartNumberEdit), "0");
    EXPECT_EQ(Text(kDigitsEdit), "1");
    EXPECT_EQ(Model().UpDownPos(kDigitsUpDown), 1);
    EXPECT_EQ(List(), (std::vector<std::string>{"/ ドライブ", "/media/usb ドライブ"}));
    EXPECT_EQ(Count(), "0 個");
    EXPECT_EQ(CountCaption(), "ｵﾌﾞｼﾞｪｸﾄ数");
    EXPECT_EQ(Text(kStatusLine), "各項目をすべて設定してください");
    EXPECT_EQ(Model().Check(kSerialMode), 1);
    EXPECT_EQ(Model().Check(kUpperMode) + Model().Check(kLowerMode) + Model().Check(kExtensionMode),
              0);
    EXPECT_EQ(Model().Check(kRememberFolder), 0);
    EXPECT_FALSE(Enabled(kNewExtensionEdit));
    EXPECT_FALSE(Enabled(kNewExtensionLabel));
    EXPECT_TRUE(Enabled(kNewNameEdit));
    EXPECT_TRUE(m_ws.Boxes().empty());
    // Pushing the fields set the edits' byte limits.
    EXPECT_EQ(Model().Limit(kFolderEdit), 500u);
    EXPECT_EQ(Model().Limit(kNewNameEdit), 25u);
    EXPECT_EQ(Model().Limit(kStartNumberEdit), 5u);
    EXPECT_EQ(Model().Limit(kDigitsEdit), 1u);
    EXPECT_EQ(Model().Limit(kNewExtensionEdit), 5u);
    EXPECT_EQ(Model().Limit(kExtensionEdit), 0u);
}

TEST_F(StartupTest, TheRealDriveListStartsWithTheRoot) {
    m_system.drives.reset();
    Start();
    ASSERT_FALSE(List().empty());
    EXPECT_EQ(List().front(), kFirstDrive);
}

// Enabled state after each mode button: serial-only controls, the rename group box,
// and the new-extension field with its label.
TEST_F(StartupTest, ModeButtonsApplyTheModeTable) {
    struct Row {
        int mode;
        bool serialOnly;
        bool newExtension;
    };
    const Row rows[] = {
        {kExtensionMode, false, true},
        {kUpperMode, false, false},
        {kLowerMode, false, false},
        {kSerialMode, true, false},
    };
    Start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        Click(row.mode);
        EXPECT_EQ(Model().Check(row.mode), 1);
        for (int id : {kNewNameLabel, kStartNumberLabel, kDigitsLabel, kStartNumberEdit,
                       kNewNameEdit, kDigitsUpDown, kDigitsEdit}) {
            EXPECT_EQ(Enabled(id), row.serialOnly) << id;
        }
        EXPECT_TRUE(Enabled(kRenameInfoGroup));
        EXPECT_EQ(Enabled(kNewExtensionEdit), row.newExtension);
        EXPECT_EQ(Enabled(kNewExtensionLabel), row.newExtension);
        // Mode buttons change nothing else.
        EXPECT_TRUE(Enabled(kFolderEdit));
        EXPECT_TRUE(Enabled(kStartButton));
    }
}

TEST_F(StartupTest, TheUpDownKeepsTheDigitsBetweenOneAndFive) {
    Start();
    Model().UpDownStep(kDigitsUpDown, -1);
    EXPECT_EQ(Text(kDigitsEdit), "1");
    for (int i = 0; i < 6; ++i) {
        Model().UpDownStep(kDigitsUpDown, +1);
    }
    EXPECT_EQ(Text(kDigitsEdit), "5");
    Type(kDigitsEdit, "");
    TypeKeys(kDigitsEdit, "x");
    EXPECT_EQ(Text(kDigitsEdit), "") << "digits-only edit refuses a letter";
    TypeKeys(kDigitsEdit, "34");
    EXPECT_EQ(Text(kDigitsEdit), "3") << "one byte at most";
}

TEST_F(StartupTest, EscapeAndTheCloseBoxEndTheWindow) {
    Start();
    Window().PressEscape();
    EXPECT_FALSE(Window().IsOpen());
    Start();
    Window().CloseBox();
    EXPECT_FALSE(Window().IsOpen());
}

// Enter presses the push button that has the focus; from an edit it starts a run.
TEST_F(StartupTest, EnterOnAPushButtonPressesThatButton) {
    m_work.MakeFile("a.txt");
    m_system.drives = std::vector<std::string>{"/", "/media/usb"};
    Start();
    Type(kFolderEdit, m_work.Path());
    Enter(kDrivesButton);
    EXPECT_TRUE(Window().IsOpen());
    EXPECT_EQ(Text(kFolderEdit), "");
    EXPECT_EQ(List(), (std::vector<std::string>{"/ ドライブ", "/media/usb ドライブ"}));
    EXPECT_TRUE(m_ws.Boxes().empty());

    // From the folder field the start command runs: without an extension it stops at
    // its check of the extension field.
    Type(kFolderEdit, m_work.Path());
    m_ws.ExpectBox("入力情報エラー", "「変更するファイルの拡張子」を入力してください",
                   BoxKind::Warning);
    Enter(kFolderEdit);
    EXPECT_TRUE(m_ws.AllExpectedShown());
    EXPECT_TRUE(Window().IsOpen());
    EXPECT_EQ(m_work.Names(), (std::vector<std::string>{"a.txt"}));
}

}  // namespace
}  // namespace morvane::test
