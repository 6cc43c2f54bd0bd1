// The candidate list: what typing a folder and an extension shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include "MainWindowFixture.h"

namespace morvane::test {
namespace {

using namespace res;

using Entries = std::vector<std::string>;

class CandidateListTest : public MainWindowTest {
  protected:
    // b.txt, A.txt and the sub-folders sub and Zdir.
    void MakeFixture() {
        m_work.MakeFile("b.txt");
        m_work.MakeFile("A.txt");
        m_work.MakeFolder("sub");
        m_work.MakeFolder("Zdir");
    }
};

TEST_F(CandidateListTest, TheExtensionFiltersAndTheCountShowsFiles) {
    MakeFixture();
    Start();
    Type(kFolderEdit, m_work.Path());
    Type(kExtensionEdit, "txt");
    EXPECT_EQ(List(), (Entries{"A.txt", "b.txt"}));
    EXPECT_EQ(Count(), "2 個");
    EXPECT_EQ(CountCaption(), "ﾌｧｲﾙ数");
}

TEST_F(CandidateListTest, WithoutExtensionFoldersComeFirstAndMarkedAndBackIsNotCounted) {
    MakeFixture();
    Start();
    Type(kFolderEdit, m_work.Path());
    EXPECT_EQ(List(), (Entries{"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> sub", "<<ﾌｫﾙﾀﾞ>> Zdir", "A.txt", "b.txt"}));
    EXPECT_EQ(Count(), "4 個");
    EXPECT_EQ(CountCaption(), "ｵﾌﾞｼﾞｪｸﾄ数");
}

// The list's order is that of sorted insertion: ASCII letters without case, then the
// folders moved to the top in that order, the back entry among them where ".." sorts.
TEST_F(CandidateListTest, EntriesStandInSortedInsertionOrder) {
    for (const char* folder : {"(old)", "sub", "Zdir", "photo_dir"}) {
        m_work.MakeFolder(folder);
    }
    Entries files = {"photo_10.jpg", "Photo_02.jpg", "photo_01.JPG", "photo_1.jpg", "PHOTO_01.jpg",
                     "photo_",       "_x",           "b.txt",        "A.txt"};
    Entries listed = {"<<ﾌｫﾙﾀﾞ>> (old)", "< ← 戻る >",     "<<ﾌｫﾙﾀﾞ>> photo_dir",
                      "<<ﾌｫﾙﾀﾞ>> sub",   "<<ﾌｫﾙﾀﾞ>> Zdir", "_x",
                      "A.txt",           "b.txt",          "photo_",
                      "PHOTO_01.jpg",    "photo_01.JPG",   "Photo_02.jpg",
                      "photo_1.jpg",     "photo_10.jpg"};
    Entries jpegs = {"PHOTO_01.jpg", "photo_01.JPG", "Photo_02.jpg", "photo_1.jpg", "photo_10.jpg"};
    if (!HoldsHere(On::Linux)) {
        // Windows holds one file of two names that differ in case alone.
        for (Entries* names : {&files, &listed, &jpegs}) {
            std::erase(*names, "photo_01.JPG");
        }
    }
    for (const std::string& file : files) {
        m_work.MakeFile(file);
    }
    Start();
    Type(kFolderEdit, m_work.Path());
    EXPECT_EQ(List(), listed);

    // Names that all share a long start sort by what follows it.
    Type(kExtensionEdit, "jpg");
    EXPECT_EQ(List(), jpegs);
}

TEST_F(CandidateListTest, TheRootHasNoBackEntry) {
    Start();
    Type(kFolderEdit, kTypedRoot);
    const Entries entries = List();
    ASSERT_FALSE(entries.empty());
    for (const std::string& entry : entries) {
        EXPECT_NE(entry, "< ← 戻る >");
        EXPECT_NE(entry, "..");
        EXPECT_NE(entry, ".");
    }
    EXPECT_NE(std::find(entries.begin(), entries.end(), "<<ﾌｫﾙﾀﾞ>> " + TopFolderName()),
              entries.end());
    EXPECT_EQ(Count(), std::to_string(entries.size()) + " 個");
}

TEST_F(CandidateListTest, ASixthCharacterClearsTheExtensionAndListsEverything) {
    MakeFixture();
    Start();
    Type(kFolderEdit, m_work.Path());
    TypeKeys(kExtensionEdit, "abcde");
    EXPECT_EQ(Text(kExtensionEdit), "abcde");
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Count(), "0 個");
    TypeKeys(kExtensionEdit, "f");
    EXPECT_EQ(Text(kExtensionEdit), "");
    EXPECT_EQ(List().size(), 5u);
    EXPECT_EQ(Count(), "4 個");
}

// The extension counts as the legacy code page counts: one for ASCII and half-width
// kana, two for any other character. A character typed last clears the field when the
// text passes five, however much the character itself counts.
TEST_F(CandidateListTest, AnExtensionTypedPastFiveIsClearedWhateverItsLastCharacter) {
    struct Case {
        std::string before, typed;
        std::string kept;  // the field afterwards
    };
    const Case cases[] = {
        {"ab", "abあ", "abあ"},                                 // four
        {"abc", "abcあ", "abcあ"},                              // five stay
        {"abcd", "abcdあ", ""},                                 // four to six
        {"Ｊ", "ＪＰ", "ＪＰ"},                                 // two full-width letters
        {"ＪＰ", "ＪＰＧ", ""},                                 // three are six
        {"写", "写真", "写真"},                                 // kanji count two
        {"ｶﾒﾗﾃ", "ｶﾒﾗﾃﾞ", "ｶﾒﾗﾃﾞ"},                             // half-width kana one
        {"ｶﾒﾗﾃﾞ", "ｶﾒﾗﾃﾞｽ", ""},                                // a sixth
        {"abc", "abc\xf0\x9f\x98\x80", "abc\xf0\x9f\x98\x80"},  // five stay
        {"abcd", "abcd\xf0\x9f\x98\x80", ""},                   // four to six
    };
    MakeFixture();
    m_work.MakeFile("z.abあ");
    Start();
    Type(kFolderEdit, m_work.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(kExtensionEdit, c.before);
        Type(kExtensionEdit, c.typed);
        EXPECT_EQ(Text(kExtensionEdit), c.kept);
        if (c.kept.empty()) {
            EXPECT_EQ(List().size(), 6u) << "everything is listed again";
        }
    }
    Type(kExtensionEdit, "abあ");
    EXPECT_EQ(List(), (Entries{"z.abあ"}));
}

TEST_F(CandidateListTest, ClearingTheFolderShowsTheDrivesAndResetsTheCount) {
    MakeFixture();
    m_system.drives = std::vector<std::string>{"/", "/mnt/data"};
    Start();
    Type(kFolderEdit, m_work.Path());
    Type(kExtensionEdit, "txt");
    ASSERT_EQ(CountCaption(), "ﾌｧｲﾙ数");
    Type(kFolderEdit, "");
    EXPECT_EQ(List(), (Entries{"/ ドライブ", "/mnt/data ドライブ"}));
    EXPECT_EQ(Count(), "0 個");
    EXPECT_EQ(CountCaption(), "ｵﾌﾞｼﾞｪｸﾄ数");
}

TEST_F(CandidateListTest, AFolderMatchingTheExtensionIsListedAsAFolderOnTop) {
    m_work.MakeFolder("notes.txt");
    m_work.MakeFile("a.txt");
    m_work.MakeFile("Z.TXT");
    m_work.MakeFile("c.log");
    Start();
    Type(kFolderEdit, m_work.Path());
    Type(kExtensionEdit, "txt");
    EXPECT_EQ(List(), (Entries{"<<ﾌｫﾙﾀﾞ>> notes.txt", "a.txt", "Z.TXT"}));
    EXPECT_EQ(Count(), "3 個");
}

TEST_F(CandidateListTest, AMissingFolderListsNothingWithoutAMessage) {
    Start();
    Type(kFolderEdit, m_work / "missing");
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Count(), "0 個");
    EXPECT_TRUE(m_ws.Boxes().empty());
}

#ifndef _WIN32  // symbolic links
TEST_F(CandidateListTest, EntriesTheListCannotJudgeAreShownAsFolders) {
    // A symbolic link that points to itself cannot be queried; a dangling one is a file;
    // one to a folder is a folder; "pagefile.sys" is never a folder.
    m_work.MakeFolder("real");
    m_work.MakeFolder("pagefile.sys");
    ASSERT_EQ(symlink("loop", (m_work / "loop").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (m_work / "dangling").c_str()), 0);
    ASSERT_EQ(symlink("real", (m_work / "linked").c_str()), 0);
    Start();
    Type(kFolderEdit, m_work.Path());
    EXPECT_EQ(List(), (Entries{"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> linked", "<<ﾌｫﾙﾀﾞ>> loop", "<<ﾌｫﾙﾀﾞ>> real",
                               "dangling", "pagefile.sys"}));
}

#endif

#ifndef _WIN32  // names that are not UTF-8: Windows names are UTF-16, read as valid UTF-8
TEST_F(CandidateListTest, NamesThatAreNotUtf8AreListedIntactAndSortedByByte) {
    const std::string latin1 = "caf\xe9.txt";  // not valid UTF-8
    m_work.MakeFile(latin1);
    m_work.MakeFile("_first.txt");
    m_work.MakeFile("[bracket].txt");
    m_work.MakeFile("Beta.TXT");
    Start();
    Type(kFolderEdit, m_work.Path());
    Type(kExtensionEdit, "txt");
    EXPECT_EQ(List(), (Entries{"[bracket].txt", "_first.txt", "Beta.TXT", latin1}));
}

#endif

TEST_F(CandidateListTest, LongNamesAreNeverCut) {
    const std::string longName = std::string(251, 'n') + ".txt";  // 255 bytes
    m_work.MakeFile(longName);
    m_work.MakeFolder(std::string(250, 'd'));
    Start();
    Type(kFolderEdit, m_work.Path());
    EXPECT_EQ(List(), (Entries{"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> " + std::string(250, 'd'), longName}));
}

TEST_F(CandidateListTest, AFolderTypedWithATrailingSlashListsTheSame) {
    MakeFixture();
    Start();
    Type(kFolderEdit, m_work.Path() + kSeparator);
    EXPECT_EQ(List(), (Entries{"< ← 戻る >", "<<ﾌｫﾙﾀﾞ>> sub", "<<ﾌｫﾙﾀﾞ>> Zdir", "A.txt", "b.txt"}));
}

}  // namespace
}  // namespace morvane::test
