// The find-and-replace dialog on a real FAT volume (an image mounted through FUSE): a
// change of letter case alone is made, a new name that the volume takes for another in
// another letter case is a collision the plan shows before the run, and a name whose
// characters FAT cannot hold fails its rename with the file untouched. The run through
// temporary names works there too, and undo gives every name back. Where the machine
// cannot mount a FAT image, the tests say why and are skipped.
//
// Mounted volumes are Linux's here: on Windows this file holds no test.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CReplaceDlg.h"
#include "FuseFatVolume.h"
#include "RenameRunFixture.h"

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;
using Contents = std::map<std::string, std::string>;  // name -> content

class FatVolumeReplaceTest : public RenameRunTest {
  protected:
    void SetUp() override {
        m_volume = std::make_unique<FuseFatVolume>(m_volumeDir);
        if (!m_volume->WhyNot().empty()) {
            GTEST_SKIP() << m_volume->WhyNot();
        }
    }
    void TearDown() override { m_dialog.reset(); }

    std::string Volume() const { return m_volume->Path(); }
    // Each file holds its own name, so a file can be followed through its renames.
    void MakeFiles(const Names& names) {
        for (const std::string& name : names) {
            m_volumeDir.MakeFile("volume/" + name, name);
        }
    }
    Contents ContentsNow() {
        Contents contents;
        for (const std::string& name : m_volumeDir.Names("volume")) {
            contents[name] = m_volumeDir.Read("volume/" + name);
        }
        return contents;
    }
    void EmptyVolume() {
        for (const std::string& name : m_volumeDir.Names("volume")) {
            ASSERT_EQ(std::remove((Volume() + "/" + name).c_str()), 0) << name;
        }
    }

    // The dialog opened with Ctrl+H on the volume's list, the search typed and planned;
    // act looks at the dialog and returns its end code.
    void Replace(const std::string& find, const std::string& replacement, bool regex,
                 const std::function<int(CReplaceDlg&)>& act) {
        Type(kFolderEdit, Volume());
        Type(kExtensionEdit, "txt");
        m_ws.OnRunModal([&](Dialog& shown) {
            auto& dialog = static_cast<CReplaceDlg&>(shown);
            if (regex) {
                dialog.ClickButton(kReplaceRegex);
            }
            dialog.TypeText(kReplaceFindEdit, find);
            dialog.TypeText(kReplaceWithEdit, replacement);
            m_ws.ElapseTimers(dialog);
            EXPECT_FALSE(dialog.Planning());
            return act(dialog);
        });
        EXPECT_TRUE(Window().PressKeys(kCandidateList, "Ctrl+H"));
        m_ws.OnRunModal(nullptr);
    }
    static int RunIfEnabled(CReplaceDlg& dialog) {
        dialog.ClickButton(kReplaceRun);
        return dialog.EndCode();
    }

    TempDir m_volumeDir;
    std::unique_ptr<FuseFatVolume> m_volume;
};

struct FatCase {
    const char* what;
    Names files;
    std::string find, replacement;
    bool regex;
    std::string summary;  // the dialog's summary line
    bool runs;            // "実行" is enabled
    Contents after;       // name -> content, once "実行" (when enabled) has been pressed
};

const FatCase kFatCases[] = {
    {"a change of letter case alone",
     {"img_1.txt", "img_2.txt"},
     "img",
     "IMG",
     false,
     "2 個のファイル名を変更します",
     true,
     {{"IMG_1.txt", "img_1.txt"}, {"IMG_2.txt", "img_2.txt"}}},
    {"a new name taken by a file in another letter case",
     {"a-old.txt", "A.txt"},
     "-old",
     "",
     false,
     "0 個のファイル名を変更したあと、1 行目の「a-old.txt」で止まります（既に存在します）",
     false,
     {{"A.txt", "A.txt"}, {"a-old.txt", "a-old.txt"}}},
    {"two new names the volume folds together",
     {"p-a.txt", "q-A.txt"},
     "^[pq]-",
     "",
     true,
     "1 個のファイル名を変更したあと、2 行目の「q-A.txt」で止まります（同じ名前が重複します）",
     false,
     {{"p-a.txt", "p-a.txt"}, {"q-A.txt", "q-A.txt"}}},
};

TEST_F(FatVolumeReplaceTest, ThePlanKnowsTheVolumeFoldsLetterCase) {
    for (const FatCase& c : kFatCases) {
        SCOPED_TRACE(c.what);
        EmptyVolume();
        MakeFiles(c.files);
        m_dialog.reset();
        m_ws = ScriptedWindowSystem();
        Start();
        if (c.runs) {
            ExpectDone(static_cast<int>(c.files.size()));
        }
        Replace(c.find, c.replacement, c.regex, [&](CReplaceDlg& dialog) {
            EXPECT_EQ(dialog.Model().Text(kReplaceSummary), c.summary);
            EXPECT_EQ(dialog.Model().IsEnabled(kReplaceRun), c.runs);
            if (!c.runs) {
                dialog.ClickButton(kIdCancel);
                return dialog.EndCode();
            }
            return RunIfEnabled(dialog);
        });
        EXPECT_EQ(ContentsNow(), c.after);
        EXPECT_TRUE(m_ws.AllExpectedShown());
    }
}

// FUSE FAT holds no kanji and none of < : | " \ in a name, and refuses such a rename
// with EPERM. The plan cannot know what the volume refuses, so the run tries and fails
// at that file: the failed-rename box gives the cause, and the file keeps its name and
// content.
TEST_F(FatVolumeReplaceTest, ANameTheVolumeRefusesFailsWithTheFileUntouched) {
    for (const std::string replacement : {"写真", "a<b"}) {
        SCOPED_TRACE(replacement);
        EmptyVolume();
        MakeFiles({"photo.txt", "x.txt"});
        m_dialog.reset();
        m_ws = ScriptedWindowSystem();
        Start();
        ExpectRenameFailed({std::errc::operation_not_permitted});
        Replace("photo", replacement, false, [&](CReplaceDlg& dialog) {
            EXPECT_TRUE(dialog.Model().IsEnabled(kReplaceRun));
            return RunIfEnabled(dialog);
        });
        EXPECT_EQ(ContentsNow(), (Contents{{"photo.txt", "photo.txt"}, {"x.txt", "x.txt"}}));
        EXPECT_TRUE(m_ws.AllExpectedShown());
    }
}

// A shift on the volume: the direct run would stop at a name the same run frees, so the
// run goes through temporary names, which FAT takes; undo gives every name back.
TEST_F(FatVolumeReplaceTest, AShiftGoesThroughTemporaryNamesAndIsUndone) {
    MakeFiles({"a.txt", "aa.txt", "b.txt"});
    Start();
    ExpectDone(2);
    Replace("a", "aa", false, [&](CReplaceDlg& dialog) {
        EXPECT_EQ(dialog.RunPassage(), Passage::TemporaryNames);
        return RunIfEnabled(dialog);
    });
    EXPECT_EQ(ContentsNow(),
              (Contents{{"aa.txt", "a.txt"}, {"aaaa.txt", "aa.txt"}, {"b.txt", "b.txt"}}));

    m_ws.AnswerAll("元に戻す", BoxKind::Question, BoxAnswer::Yes);
    m_ws.AnswerAll("元に戻す", BoxKind::Information, BoxAnswer::Ok);
    Window().RunCommand(kUndoCommand);
    ASSERT_FALSE(m_ws.Boxes().empty());
    EXPECT_EQ(m_ws.Boxes().back().text, "2 個のファイル名を元に戻しました");
    EXPECT_EQ(ContentsNow(),
              (Contents{{"a.txt", "a.txt"}, {"aa.txt", "aa.txt"}, {"b.txt", "b.txt"}}));
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

// The name a file is to take is held, in another letter case, by a file the same run
// renames away: the volume takes the two spellings for one name, so this is a shift, and
// the run through temporary names is offered and goes through.
TEST_F(FatVolumeReplaceTest, AShiftInAnotherLetterCaseIsOfferedTemporaryNames) {
    MakeFiles({"a.txt", "AA.txt"});
    Start();
    ExpectDone(2);
    m_ws.OnRunModal([&](Dialog& shown) {
        auto& dialog = static_cast<CReplaceDlg&>(shown);
        dialog.ClickButton(kReplaceIgnoreCase);
        dialog.TypeText(kReplaceFindEdit, "a");
        dialog.TypeText(kReplaceWithEdit, "aa");
        m_ws.ElapseTimers(dialog);
        EXPECT_EQ(
            dialog.Model().Text(kReplaceSummary),
            "0 個のファイル名を変更したあと、1 行目の「a.txt」で止まります（既に存在します）"
            "\n「aa.txt」は、この実行で名前が変わるファイルの名前です。一時的な名前を経由すれば、"
            "すべて変更できます");
        EXPECT_EQ(dialog.RunPassage(), Passage::TemporaryNames);
        return RunIfEnabled(dialog);
    });
    Type(kFolderEdit, Volume());
    Type(kExtensionEdit, "txt");
    EXPECT_TRUE(Window().PressKeys(kCandidateList, "Ctrl+H"));
    EXPECT_EQ(ContentsNow(), (Contents{{"aa.txt", "a.txt"}, {"aaaa.txt", "AA.txt"}}));
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

}  // namespace
}  // namespace morvane::test
#endif
