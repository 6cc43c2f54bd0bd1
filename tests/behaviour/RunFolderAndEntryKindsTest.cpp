// A run works in the folder it was started on and on what each line of the list stands
// for: a folder swapped for a link to another folder meanwhile never lends its files, and
// a file named like a mark is an ordinary file.
#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>

#include "RenameRunFixture.h"

#ifdef _WIN32
#include "WideApi.h"
#else
#include <unistd.h>
#endif

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;
using RunFolderTest = RenameRunTest;

#ifndef _WIN32  // a symbolic link, which Windows makes only for a privileged user
// Halfway through the run another program moves the folder away and puts a link to
// another folder in its place: the run goes on in the folder it started in.
TEST_F(RunFolderTest, AFolderSwappedForALinkMidRunKeepsTheRunInPlace) {
    const std::string work = m_work.MakeFolder("work");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        m_work.MakeFile(std::string("work/") + name, name);
    }
    TempDir other;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        other.MakeFile(name, "other");
    }
    Start();
    OpenFolder("txt", "work");
    FillSerial("n", "1", "1");
    m_ws.OnRepaint([&](int repaints) {
        if (repaints == 2) {
            ASSERT_EQ(rename(work.c_str(), (m_work / "moved").c_str()), 0);
            ASSERT_EQ(symlink(other.Path().c_str(), work.c_str()), 0);
        }
    });
    ExpectDone(4);
    Enter();

    EXPECT_EQ(other.Names(), (Names{"a.txt", "b.txt", "c.txt", "d.txt"}));
    EXPECT_EQ(m_work.Names("moved"), (Names{"n1.txt", "n2.txt", "n3.txt", "n4.txt"}));
    EXPECT_EQ(m_work.Read("moved/n4.txt"), "d.txt");
}
#endif

#ifdef _WIN32
// Windows lets no other program move the folder away while the run holds it: every file
// is renamed where the run found it, and the folder can be moved again once it ends.
TEST_F(RunFolderTest, TheRunsFolderCannotBeMovedAwayMidRun) {
    const std::string work = m_work.MakeFolder("work");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        m_work.MakeFile(std::string("work/") + name, name);
    }
    const std::wstring from = win32::WidePath(work);
    const std::wstring to = win32::WidePath(m_work / "moved");
    Start();
    OpenFolder("txt", "work");
    FillSerial("n", "1", "1");
    bool movedMidRun = false;
    m_ws.OnRepaint([&](int repaints) {
        if (repaints == 2) {
            movedMidRun = MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
        }
    });
    ExpectDone(4);
    Enter();

    EXPECT_FALSE(movedMidRun);
    EXPECT_EQ(m_work.Names("work"), (Names{"n1.txt", "n2.txt", "n3.txt", "n4.txt"}));
    EXPECT_EQ(m_work.Read("work/n4.txt"), "d.txt");
    EXPECT_TRUE(MoveFileExW(from.c_str(), to.c_str(), 0));
}
#endif

#ifndef _WIN32  // the test plays the kernel's rename call; the Windows one has no such seam

// A change of case on a volume that finds a file under any case goes through a temporary
// name; when neither the new name nor the old one can be given afterwards, the failure
// box says under which name the file now is.
TEST_F(RunFolderTest, AFileLeftUnderATemporaryNameIsNamedInTheFailureBox) {
    m_work.MakeFile("PHOTO.JPG", "jpeg");
    m_fs.renameNoReplace = [this](int dirFd, const char* oldName, const char* newName) {
        const std::string from = oldName;
        const std::string to = newName;
        if (from == "PHOTO.JPG" && to == "photo.jpg") {
            return EEXIST;
        }
        if (to == "photo.jpg" || to == "PHOTO.JPG") {
            return EIO;
        }
        return m_fs.PosixFileSystem::RenameNoReplaceCall(dirFd, oldName, newName);
    };
    Start();
    OpenFolder("jpg");
    Click(kLowerMode);
    m_ws.AnswerAll("エラー", BoxKind::Warning, BoxAnswer::Ok);
    Enter();

    const Names names = m_work.Names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with(".morvane-")) << names[0];
    EXPECT_EQ(m_work.Read(names[0]), "jpeg");
    ASSERT_EQ(m_ws.Boxes().size(), 1u);
    EXPECT_EQ(m_ws.Boxes()[0].text,
              "ファイル名変更に失敗しました\n\n"
              "・リストを更新してみてください\n"
              "・変更後のファイル名を変えてみてください\n"
              "・ファイル名には使用できない文字もあります\n"
              "・ファイル名は重複できません\n"
              "・原因：" +
                  m_system.ErrorText(std::make_error_code(std::errc::io_error)) +
                  "\n・このファイルは今「" + names[0] + "」という名前になっています");
}

// A volume with neither the no-replace rename nor hard links that drops the file in a
// failed plain rename although it took the new name as a file of its own: the box says
// the file is under neither name, and the run stops there.
TEST_F(RunFolderTest, AFileUnderNeitherNameAfterAFailedRenameIsNamedInTheFailureBox) {
    m_work.MakeFile("IMG_0001.JPG", "one");
    m_work.MakeFile("IMG_0002.JPG", "two");
    m_fs.renameNoReplace = [](int, const char*, const char*) { return EINVAL; };
    m_fs.link = [](int, const char*, const char*) { return EPERM; };
    m_fs.plainRename = [this](int dirFd, const char* oldName, const char* newName) {
        if (std::string(newName) == "写真01.jpg") {
            unlinkat(dirFd, oldName, 0);
            return EPERM;
        }
        return m_fs.PosixFileSystem::PlainRenameCall(dirFd, oldName, newName);
    };
    Start();
    OpenFolder("jpg");
    FillSerial("写真", "2", "1");
    ExpectRenameFailed({std::errc::operation_not_permitted},
                       "\n・「IMG_0001.JPG」は元の名前でも「写真01.jpg」でも見つかりません");
    Enter();

    EXPECT_EQ(m_work.Names(), (Names{"IMG_0002.JPG"}));
}
#endif

// A line of the list as a test expects it, on the systems where it is listed.
struct Line {
    const char* text;
    On on = On::Both;
};

Names ListedHere(std::initializer_list<Line> lines) {
    Names names;
    for (const Line& line : lines) {
        if (HoldsHere(line.on)) {
            names.push_back(line.text);
        }
    }
    return names;
}

// Files whose names look like the list's marks, beside what the marks stand for.
// Windows allows no '<' or '>' in a name, so there only the drive's mark is left.
class MarkLikeNamesTest : public RenameRunTest {
  protected:
    void SetUp() override {
        m_work.MakeFolder("sub.txt");
        if (HoldsHere(On::Linux)) {
            m_work.MakeFile("<<ﾌｫﾙﾀﾞ>> sub.txt", "file named like the folder");
            m_work.MakeFile("< ← 戻る >", "file named like the back entry");
            m_work.MakeFile("< ← 戻る > x.txt", "another");
        }
        m_work.MakeFile("C ドライブ", "file named like a drive");
        Start();
    }
    int IndexOf(const std::string& text, int nth) {
        const Names& entries = List();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == text && nth-- == 0) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no entry " << text;
        return -1;
    }
};

TEST_F(MarkLikeNamesTest, DoubleClickOpensWhatTheLineStandsFor) {
    OpenFolder("");
    ASSERT_EQ(List(), ListedHere({{"< ← 戻る >"},
                                  {"<<ﾌｫﾙﾀﾞ>> sub.txt"},
                                  {"< ← 戻る >", On::Linux},
                                  {"< ← 戻る > x.txt", On::Linux},
                                  {"<<ﾌｫﾙﾀﾞ>> sub.txt", On::Linux},
                                  {"C ドライブ"}}));
    struct Case {
        const char* text;
        int nth;  // which of the lines with this text
        std::string folder, extension;
        On on = On::Both;
    };
    const Case cases[] = {
        {"<<ﾌｫﾙﾀﾞ>> sub.txt", 0, m_work / "sub.txt", ""},
        {"<<ﾌｫﾙﾀﾞ>> sub.txt", 1, m_work.Path(), "txt", On::Linux},
        {"< ← 戻る >", 0, std::string(m_fs.Paths().FolderOf(m_work.Path())), ""},
        {"< ← 戻る >", 1, m_work.Path(), "", On::Linux},
        {"< ← 戻る > x.txt", 0, m_work.Path(), "txt", On::Linux},
        // On Windows this is the very text of the first drive's line.
        {"C ドライブ", 0, m_work.Path(), ""},
    };
    for (const Case& c : cases) {
        if (!HoldsHere(c.on)) {
            continue;
        }
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.nth));
        Type(kExtensionEdit, "");
        Type(kFolderEdit, m_work.Path());
        DoubleClick(IndexOf(c.text, c.nth));
        EXPECT_EQ(Text(kFolderEdit), c.folder);
        EXPECT_EQ(Text(kExtensionEdit), c.extension);
    }
    EXPECT_TRUE(m_ws.Boxes().empty());
}

// Only a file line opens the properties; the folder and back lines are no files, even
// though a file has their text as its name.
TEST_F(MarkLikeNamesTest, PropertiesOpenOnlyForTheFileLine) {
    OpenFolder("txt");
    ASSERT_EQ(List(), ListedHere({{"<<ﾌｫﾙﾀﾞ>> sub.txt"},
                                  {"< ← 戻る > x.txt", On::Linux},
                                  {"<<ﾌｫﾙﾀﾞ>> sub.txt", On::Linux}}));
    struct Case {
        const char* extension;
        const char* text;
        int nth;  // which of the lines with this text
        bool opens;
        On on = On::Both;
    };
    const Case cases[] = {
        {"txt", "<<ﾌｫﾙﾀﾞ>> sub.txt", 0, false},
        {"txt", "<<ﾌｫﾙﾀﾞ>> sub.txt", 1, true, On::Linux},
        {"", "< ← 戻る >", 0, false},
        {"", "< ← 戻る >", 1, true, On::Linux},
        {"", "C ドライブ", 0, true},
    };
    for (const Case& c : cases) {
        if (!HoldsHere(c.on)) {
            continue;
        }
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.nth));
        OpenFolder(c.extension);
        Model().SetCurSel(kCandidateList, IndexOf(c.text, c.nth));
        if (!c.opens) {
            m_ws.ExpectBox("ファイルのプロパティ",
                           "選択されたファイルにアクセスできません\n（フォルダかドライブを選択して"
                           "いませんか？）",
                           BoxKind::Warning);
        }
        const int modalRuns = m_ws.ModalRuns();
        Click(kPropertiesButton);
        EXPECT_EQ(m_ws.ModalRuns() - modalRuns, c.opens ? 1 : 0);
        EXPECT_TRUE(m_ws.AllExpectedShown());
    }
}

#ifndef _WIN32  // a folder line and a file of the same text: Windows allows no '<' in a name
// In a run the folder line is asked about and cannot be renamed, while the file that
// shares its text is renamed through its own line.
TEST_F(MarkLikeNamesTest, ARunRenamesTheFileThroughItsOwnLine) {
    OpenFolder("txt");
    FillSerial("p", "1", "1");
    ExpectReadOnlyQuestion(m_work / "<<ﾌｫﾙﾀﾞ>> sub.txt", BoxAnswer::No);
    ExpectDone(2);
    Enter();

    EXPECT_EQ(m_work.Names(), (Names{"< ← 戻る >", "C ドライブ", "p1.txt", "p2.txt", "sub.txt"}));
    EXPECT_EQ(m_work.Read("p1.txt"), "another");
    EXPECT_EQ(m_work.Read("p2.txt"), "file named like the folder");
}
#endif

// The file named like a drive is renamed through its line, as any file is, while the
// back and folder lines are asked about.
TEST_F(MarkLikeNamesTest, ARunRenamesTheFileNamedLikeADrive) {
    OpenFolder("*");
    Click(kLowerMode);
    ExpectReadOnlyQuestion(m_work / "< ← 戻る >", BoxAnswer::No);
    ExpectReadOnlyQuestion(m_work / "<<ﾌｫﾙﾀﾞ>> sub.txt", BoxAnswer::No);
    ExpectDone(HoldsHere(On::Linux) ? 4 : 1);
    Enter();

    EXPECT_TRUE(m_ws.AllExpectedShown());
    EXPECT_EQ(m_work.Names(), ListedHere({{"< ← 戻る >", On::Linux},
                                          {"< ← 戻る > x.txt", On::Linux},
                                          {"<<ﾌｫﾙﾀﾞ>> sub.txt", On::Linux},
                                          {"c ドライブ"},
                                          {"sub.txt"}}));
    EXPECT_EQ(m_work.Read("c ドライブ"), "file named like a drive");
}

}  // namespace
}  // namespace morvane::test
