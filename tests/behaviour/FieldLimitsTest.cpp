// The fields' limits count as the legacy code page counts (one for ASCII and half-width
// kana, two for any other character), on both systems: what an edit takes while the user
// types, what the data exchange accepts, and the folders the folder field can hold.
#include <gtest/gtest.h>

#include "CodePageLength.h"
#include "MainWindowFixture.h"

namespace morvane::test {
namespace {

using namespace res;

// The characters of a UTF-8 text, one string each.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

class FieldLimitsTest : public MainWindowTest {
  protected:
    // Types text one character at a time, as the keyboard does.
    void TypeCharacters(int editId, const std::string& text) {
        for (const std::string& character : Characters(text)) {
            Type(editId, Text(editId) + character);
        }
    }
};

TEST_F(FieldLimitsTest, AnEditTakesWhatTheCodePageHoldsWhileTheUserTypes) {
    struct Row {
        const char* what;
        int mode;  // the mode in which the edit takes input
        int edit;
        std::string typed;
        std::string kept;
    };
    const Row rows[] = {
        {"new name: 25 letters", kSerialMode, kNewNameEdit, std::string(30, 'a'),
         std::string(25, 'a')},
        {"new name: 12 kana", kSerialMode, kNewNameEdit, Repeat("か", 13), Repeat("か", 12)},
        {"new name: 12 kana and a letter", kSerialMode, kNewNameEdit, Repeat("か", 12) + "xy",
         Repeat("か", 12) + "x"},
        {"new name: a letter and 12 kanji", kSerialMode, kNewNameEdit, "x" + Repeat("写", 13),
         "x" + Repeat("写", 12)},
        {"new name: 25 half-width kana", kSerialMode, kNewNameEdit, Repeat("ｶ", 26),
         Repeat("ｶ", 25)},
        {"new extension: 5 letters", kExtensionMode, kNewExtensionEdit, "abcdef", "abcde"},
        {"new extension: two kanji", kExtensionMode, kNewExtensionEdit, "写真機", "写真"},
        {"new extension: two full-width letters and a letter", kExtensionMode, kNewExtensionEdit,
         "ＪＰgx", "ＪＰg"},
        {"new extension: five half-width kana", kExtensionMode, kNewExtensionEdit, "ｶﾒﾗﾃﾞｽ",
         "ｶﾒﾗﾃﾞ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        Click(row.mode);
        TypeCharacters(row.edit, row.typed);
        EXPECT_EQ(Text(row.edit), row.kept);
        EXPECT_TRUE(m_ws.Boxes().empty());
    }
}

// A name of twelve kana and a letter fills the field, and the run names the files with
// it: the file system's own limit is far off.
TEST_F(FieldLimitsTest, ARunTakesANewNameThatFillsTheField) {
    RunAsEachUser([this] {
        m_work.MakeFile("a.txt");
        m_work.MakeFile("b.txt");
        Start();
        Type(kFolderEdit, m_work.Path());
        Type(kExtensionEdit, "txt");
        const std::string name = Repeat("か", 12) + "x";
        TypeCharacters(kNewNameEdit, name);
        ASSERT_EQ(Text(kNewNameEdit), name);
        m_ws.ExpectBox("変換終了", "2個のファイル名変更が終了しました", BoxKind::Information);
        Enter(kNewNameEdit);
        EXPECT_EQ(m_work.Names(), (std::vector<std::string>{name + "0.txt", name + "1.txt"}));
    });
}

// A folder whose bytes pass 500 while the code page counts less fits the field: a file
// in it is adopted by a drop, and the folder is remembered and read back.
TEST_F(FieldLimitsTest, AFolderFitsTheFieldByItsCodePageLength) {
    // Half-width kana take three bytes and count one; 85 of them fill a Linux name.
    const std::string kana = Repeat("ｶ", 85);
    const std::string folder = m_work.MakeFolder(kana + "/" + kana);
    const std::string file = m_work.MakeFile(kana + "/" + kana + "/photo.jpg");
    ASSERT_GT(folder.size(), 500u);
    ASSERT_LE(CodePageLength(folder), 500u);

    Start();
    m_dialog->DropFiles({file});
    EXPECT_EQ(Text(kFolderEdit), folder);
    EXPECT_EQ(Text(kExtensionEdit), "jpg");
    EXPECT_EQ(List(), (std::vector<std::string>{"photo.jpg"}));

    Click(kRememberFolder);
    m_ws.ExpectBox("設定ファイル新規作成",
                   "設定ファイルをルートディレクトリに新規作成します。\nよろしいですか？",
                   BoxKind::Question, BoxAnswer::Yes);
    m_dialog->PressEscape();
    ASSERT_FALSE(Window().IsOpen());
    Start();
    EXPECT_EQ(Text(kFolderEdit), folder);
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

}  // namespace
}  // namespace morvane::test
