// The extension change: every listed file takes the new extension in place of its own.
#include <gtest/gtest.h>

#include "RenameRunFixture.h"

namespace morvane::test {
namespace {

using namespace res;

using Names = std::vector<std::string>;

class ExtensionChangeTest : public RenameRunTest {
  protected:
    void ChooseNewExtension(const std::string& newExtension) {
        Click(kExtensionMode);
        Type(kNewExtensionEdit, newExtension);
        m_recorder->Clear();
    }
};

TEST_F(ExtensionChangeTest, EachNameKeepsAllUpToItsLastDotAndTheFieldsSwap) {
    m_work.MakeFile("a.txt", "A");
    m_work.MakeFile("b.c.txt", "BC");
    m_work.MakeFile("d.dat");
    StartRecording();
    OpenFolder("txt");
    ChooseNewExtension("log");
    ExpectDone(2);
    Enter(kNewExtensionEdit);

    EXPECT_EQ(m_work.Names(), (Names{"a.log", "b.c.log", "d.dat"}));
    EXPECT_EQ(m_work.Read("b.c.log"), "BC");
    EXPECT_EQ(m_ws.Boxes().back().statusLine, "ファイル名変更終了");
    EXPECT_EQ(Text(kExtensionEdit), "log");
    EXPECT_EQ(Text(kNewExtensionEdit), "");
    EXPECT_EQ(List(), (Names{"a.log", "b.c.log"}));
    EXPECT_EQ(Count(), "2 個");
    ExpectReset(false);
    // No run lock: the only controls disabled are the serial-only ones, after the reset;
    // the new-extension field keeps the state its mode gave it.
    EXPECT_EQ(m_recorder->disabled, SerialOnlyInOrder());
    EXPECT_TRUE(Enabled(kNewExtensionEdit));
    EXPECT_TRUE(Enabled(kNewExtensionLabel));
    EXPECT_EQ(m_recorder->progress, (std::vector<int>{1, 2, 0}));
}

#ifdef _WIN32
constexpr const char* kListedTrailingDot = "x";  // Windows drops a name's trailing dot
#else
constexpr const char* kListedTrailingDot = "x.";
#endif

// A name with no '.' after its first byte keeps all of it and gets "." and the new
// extension; a name ending in '.' only takes the extension.
TEST_F(ExtensionChangeTest, NamesWithoutAnExtensionAreNeverCut) {
    for (const char* name : {"README", ".txt", "b.c.txt", "x."}) {
        m_work.MakeFile(name, name);
    }
    StartRecording();
    OpenFolder("*");  // "*.*" lists every name, with or without a dot
    ASSERT_EQ(List(), (Names{"< ← 戻る >", ".txt", "b.c.txt", "README", kListedTrailingDot}));
    ChooseNewExtension("log");
    ExpectReadOnlyQuestion(m_work / "< ← 戻る >", BoxAnswer::No);
    ExpectDone(4);
    Enter();

    EXPECT_EQ(m_work.Names(), (Names{".txt.log", "README.log", "b.c.log", "x.log"}));
    EXPECT_EQ(m_work.Read("README.log"), "README");
    EXPECT_EQ(m_work.Read(".txt.log"), ".txt");
    EXPECT_EQ(List(), (Names{".txt.log", "b.c.log", "README.log", "x.log"}));
}

// A failed rename stops the run without the field swap: the extension field keeps the
// old extension, so a refreshed list shows what is left to change.
TEST_F(ExtensionChangeTest, AFailedRenameStopsWithoutSwappingTheFields) {
    struct Row {
        const char* name;
        Names files;
        std::string newExtension;
        Names after;
        Cause cause;
    };
    const Row rows[] = {
        // The new extension would move the file into the sub-folder.
        {"slash", {"a.txt", "sub/"}, "x/y", {"a.txt", "sub"}, kNameRefused},
        // The second file's new name exists: it stays, and so does the other file.
        {"existing name",
         {"a.txt", "b.txt", "b.log"},
         "log",
         {"a.log", "b.log", "b.txt"},
         kNameTaken},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir folder;
        for (const std::string& file : row.files) {
            if (file.back() == '/') {
                folder.MakeFolder(file);
            } else {
                folder.MakeFile(file, file);
            }
        }
        StartRecording();
        Type(kFolderEdit, folder.Path());
        Type(kExtensionEdit, "txt");
        const Names list = List();
        ChooseNewExtension(row.newExtension);
        ExpectRenameFailed(row.cause);
        Enter();

        EXPECT_EQ(folder.Names(), row.after);
        for (const std::string& file : row.files) {
            if (folder.Exists(file) && file.back() != '/') {
                EXPECT_EQ(folder.Read(file), file);
            }
        }
        EXPECT_EQ(m_ws.Boxes().back().statusLine, "上書き禁止があったら解除してください");
        EXPECT_EQ(Text(kExtensionEdit), "txt");
        EXPECT_EQ(Text(kNewExtensionEdit), row.newExtension);
        EXPECT_EQ(List(), list);
        ExpectReset(false);
        EXPECT_EQ(m_recorder->disabled, SerialOnlyInOrder());
        if (folder.Exists("sub")) {
            EXPECT_TRUE(folder.Names("sub").empty());
        }
    }
}

}  // namespace
}  // namespace morvane::test
