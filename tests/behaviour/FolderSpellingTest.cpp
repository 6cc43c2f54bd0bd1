// A folder typed with "." and ".." components or repeated '/' is listed as the folder it
// names: the root has no back entry however it is spelt, and the back entry always
// leads to the parent of the folder listed. The field keeps what the user typed.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

using FolderSpellingTest = MainWindowTest;

TEST_F(FolderSpellingTest, TheRootHasNoBackEntryWhateverItsSpelling) {
    const std::string path = m_work.Path();
    const std::string typedRoot = kTypedRoot;
    // "/tmp", for instance
    const std::string top = path.substr(0, path.find(kSeparator, typedRoot.size()));
    Start();
    Type(kFolderEdit, typedRoot);
    const Names root = List();
    ASSERT_FALSE(root.empty());
    for (const std::string& spelling :
         {typedRoot + ".", typedRoot + kSeparator, top + Native("/.."), top + Native("/../"),
          top + Native("/./..")}) {
        SCOPED_TRACE(spelling);
        Type(kFolderEdit, spelling);
        EXPECT_EQ(List(), root);
        EXPECT_EQ(Text(kFolderEdit), spelling);
    }
}

TEST_F(FolderSpellingTest, TheBackEntryLeadsToTheParentOfTheFolderListed) {
    m_work.MakeFile("a/b/inner.txt");
    m_work.MakeFile("a/in-a.txt");
    struct Row {
        std::string typed;
        Names listed;
        std::string parent;
    };
    const std::string work = m_work.Path();
    const Row rows[] = {
        {work + Native("/a/b/.."), {"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> b", "in-a.txt"}, work},
        {work + Native("/a/b/../"), {"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> b", "in-a.txt"}, work},
        {work + Native("/a/./b/."), {"< ← 戻る >", "inner.txt"}, work + Native("/a")},
        {work + Native("//a//b//"), {"< ← 戻る >", "inner.txt"}, work + Native("/a")},
        {work + Native("/a/b/../../a"), {"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> b", "in-a.txt"}, work},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        Start();
        Type(kFolderEdit, row.typed);
        EXPECT_EQ(Text(kFolderEdit), row.typed);
        EXPECT_EQ(List(), row.listed);
        DoubleClick("< ← 戻る >");
        EXPECT_EQ(Text(kFolderEdit), row.parent);
    }
}

#ifndef _WIN32

// "chosen/lnk/..", where lnk leads into far/elsewhere/deep, is far/elsewhere to the
// system: the list, the preview and the run all show and rename its files, never
// chosen's, and the back entry leads above it. The field keeps what was typed.
TEST_F(FolderSpellingTest, AFolderReachedThroughALinkIsTheFolderTheSystemOpens) {
    m_work.MakeFile("chosen/c.txt", "chosen");
    m_work.MakeFile("far/elsewhere/e.txt", "elsewhere");
    m_work.MakeFolder("far/elsewhere/deep");
    ASSERT_EQ(symlink((m_work / "far/elsewhere/deep").c_str(), (m_work / "chosen/lnk").c_str()), 0);
    const std::string typed = m_work / "chosen/lnk/..";
    Start();
    Type(kFolderEdit, typed);
    Type(kExtensionEdit, "txt");
    EXPECT_EQ(List(), (Names{"e.txt"}));

    Type(kNewNameEdit, "n");
    Type(kDigitsEdit, "1");
    Type(kStartNumberEdit, "1");
    std::vector<std::string> previewed;
    m_ws.OnRunModal([&](Dialog& dialog) {
        previewed = dialog.Model().Entries(kPreviewList);
        dialog.ClickButton(1);
        return dialog.EndCode();
    });
    Window().RunCommand(kPreviewCommand);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(previewed[0].substr(0, previewed[0].find('\0')), "e.txt");

    m_ws.ExpectBox("変換終了", "1個のファイル名変更が終了しました", BoxKind::Information);
    Enter();
    EXPECT_EQ(m_work.Names("far/elsewhere"), (Names{"deep", "n1.txt"}));
    EXPECT_EQ(m_work.Names("chosen"), (Names{"c.txt", "lnk"}));
    EXPECT_EQ(Text(kFolderEdit), typed);
    EXPECT_EQ(List(), (Names{"n1.txt"}));

    Type(kExtensionEdit, "");
    DoubleClick("< ← 戻る >");
    EXPECT_EQ(Text(kFolderEdit), m_work / "far");
}

#endif

}  // namespace
}  // namespace morvane::test
