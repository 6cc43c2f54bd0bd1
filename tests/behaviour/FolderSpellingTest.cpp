// A folder typed with "." and ".." components or repeated '/' is listed as the folder it
// names: the root has no back entry however it is spelt, and the back entry always
// leads to the parent of the folder listed. The field keeps what the user typed.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"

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

}  // namespace
}  // namespace morvane::test
