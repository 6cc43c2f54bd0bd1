// The upper- and lower-case runs on real file names, in UTF-8 and in Shift-JIS bytes.
#include <gtest/gtest.h>

#include <algorithm>

#include "CaseConversion.h"
#include "RenameRunFixture.h"
#include "Utf16Text.h"

#ifndef _WIN32
#include "GeneratedLocales.h"
#endif

namespace morvane::test {
namespace {

using namespace res;

using Names = std::vector<std::string>;

using CaseConversionTest = RenameRunTest;

Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Each name, converted by the UTF-8 rule and by the Shift-JIS rule; a name that is not
// valid UTF-8 takes the second. Under UTF-8 every byte of 128 or more stays; under
// Shift-JIS a lead byte keeps its trail byte, also one in the ASCII letter range.
struct NameRow {
    const char* what;
    std::string name;
    std::string upperUtf8, lowerUtf8, upperShiftJis, lowerShiftJis;
    On on = On::Both;
};

// The rows that hold on this system.
std::vector<NameRow> NameRows() {
    static const NameRow rows[] = {
        {"ascii", "Mixed Case.Txt", "MIXED CASE.TXT", "mixed case.txt", "MIXED CASE.TXT",
         "mixed case.txt"},
        {"digits and signs, already lower", "img_0012-v2.txt", "IMG_0012-V2.TXT", "img_0012-v2.txt",
         "IMG_0012-V2.TXT", "img_0012-v2.txt"},
        {"utf-8 accents", "Caf\xc3\xa9 No\xc3\xabl.txt", "CAF\xc3\xa9 NO\xc3\xabL.TXT",
         "caf\xc3\xa9 no\xc3\xabl.txt", "CAF\xc3\xa9 NO\xc3\xabL.TXT",
         "caf\xc3\xa9 no\xc3\xabl.txt"},
        {"utf-8 kanji",
         "\xe5\x86\x99\xe7\x9c\x9f"
         "Ab.txt",
         "\xe5\x86\x99\xe7\x9c\x9f"
         "AB.TXT",
         "\xe5\x86\x99\xe7\x9c\x9f"
         "ab.txt",
         "\xe5\x86\x99\xe7\x9c\x9f"
         "AB.TXT",
         "\xe5\x86\x99\xe7\x9c\x9f"
         "ab.txt"},
        // Names that are not UTF-8 exist on Linux only: Windows names are UTF-16.
        {"shift-jis katakana, trail bytes 'A' and 'a'", "\x83\x41\x83\x61x.txt",
         "\x83\x41\x83\x41X.TXT", "\x83\x61\x83\x61x.txt", "\x83\x41\x83\x61X.TXT",
         "\x83\x41\x83\x61x.txt", On::Linux},
        {"shift-jis half-width katakana and full-width Z (trail 'y')",
         "\xb1"
         "b\x82\x79.txt",
         "\xb1"
         "B\x82\x59.TXT",
         "\xb1"
         "b\x82\x79.txt",
         "\xb1"
         "B\x82\x79.TXT",
         "\xb1"
         "b\x82\x79.txt",
         On::Linux},
        {"shift-jis kanji lead 0xE0, trail 'a'", "\xe0\x61z9.Txt", "\xe0\x41Z9.TXT",
         "\xe0\x61z9.txt", "\xe0\x61Z9.TXT", "\xe0\x61z9.txt", On::Linux},
    };
    std::vector<NameRow> here;
    for (const NameRow& row : rows) {
        if (HoldsHere(row.on)) {
            here.push_back(row);
        }
    }
    return here;
}

// Both runs on the same names, each in a folder of its own, on a UTF-8 desktop: a name
// that is not valid UTF-8 is a legacy Shift-JIS name.
TEST_F(CaseConversionTest, ConvertsAsciiLettersAndNoByteOfAMultiByteCharacter) {
    const std::vector<NameRow> rows = NameRows();
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper" : "lower");
        const std::string folder = upper ? "upper" : "lower";
        Names expected;
        for (const NameRow& row : rows) {
            m_work.MakeFile(folder + "/" + row.name, row.what);
            const bool shiftJis = !IsStrictUtf8(row.name);
            expected.push_back(upper ? (shiftJis ? row.upperShiftJis : row.upperUtf8)
                                     : (shiftJis ? row.lowerShiftJis : row.lowerUtf8));
        }
        StartRecording();
        OpenFolder("txt", folder);
        Click(upper ? kUpperMode : kLowerMode);
        m_recorder->Clear();
        ExpectDone(static_cast<int>(rows.size()));
        Enter();

        EXPECT_EQ(m_work.Names(folder), Sorted(expected));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (m_work.Exists(folder + "/" + expected[i])) {
                EXPECT_EQ(m_work.Read(folder + "/" + expected[i]), rows[i].what);
            }
        }
        EXPECT_EQ(m_ws.Boxes().back().statusLine, "ファイル名変更終了");
        EXPECT_EQ(Sorted(List()), Sorted(expected));
        // The extra step: the serial-only controls and their group box go after the
        // reset; the new-extension field stays as the mode left it.
        ExpectReset(false);
        EXPECT_EQ(m_recorder->disabled, SerialOnlyInOrder());
        EXPECT_FALSE(Enabled(kNewExtensionEdit));
        EXPECT_FALSE(Enabled(kNewExtensionLabel));
    }
}

#ifndef _WIN32  // Windows holds one file of two names that differ in case alone
// On a file system that tells letter cases apart, the other name may exist: the run
// stops there and neither file is replaced.
TEST_F(CaseConversionTest, ANameThatExistsInTheOtherCaseStopsTheRun) {
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper" : "lower");
        TempDir folder;
        folder.MakeFile("A.TXT", "upper");
        folder.MakeFile("a.txt", "lower");
        StartRecording();
        Type(kFolderEdit, folder.Path());
        Type(kExtensionEdit, "txt");
        ASSERT_EQ(List(), (Names{"A.TXT", "a.txt"}));
        Click(upper ? kUpperMode : kLowerMode);
        m_recorder->Clear();
        ExpectRenameFailed(kNameTaken);
        Enter();

        EXPECT_EQ(folder.Names(), (Names{"A.TXT", "a.txt"}));
        EXPECT_EQ(folder.Read("A.TXT"), "upper");
        EXPECT_EQ(folder.Read("a.txt"), "lower");
        EXPECT_EQ(m_ws.Boxes().back().statusLine, "上書き禁止があったら解除してください");
        EXPECT_EQ(List(), (Names{"A.TXT", "a.txt"}));
        ExpectReset(false);
        EXPECT_EQ(m_recorder->disabled, SerialOnlyInOrder());
        EXPECT_EQ(m_recorder->progress, (upper ? std::vector<int>{1, 0} : std::vector<int>{}));
    }
}
#endif

#ifndef _WIN32  // Windows names hold no '*' or '?'
// Wildcards in a Linux name are bytes of the name: it is converted like any other, and a
// name that does not change is no failure, so the run goes on to the next file.
TEST_F(CaseConversionTest, NamesHoldingWildcardsAreConvertedLikeAnyOther) {
    struct Row {
        bool upper;
        Names before, after;
    };
    const Row rows[] = {
        {false, {"a?b.txt", "Z.txt"}, {"a?b.txt", "z.txt"}},
        {true, {"a*b.txt", "q?.TXT"}, {"A*B.TXT", "Q?.TXT"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.upper ? "upper" : "lower");
        TempDir folder;
        for (const std::string& name : row.before) {
            folder.MakeFile(name, name);
        }
        Start();
        Type(kFolderEdit, folder.Path());
        Type(kExtensionEdit, "txt");
        ASSERT_EQ(List(), row.before);
        Click(row.upper ? kUpperMode : kLowerMode);
        ExpectDone(2);
        Enter();
        EXPECT_EQ(folder.Names(), row.after);
        for (std::size_t i = 0; i < row.before.size(); ++i) {
            EXPECT_EQ(folder.Read(row.after[i]), row.before[i]);
        }
        EXPECT_TRUE(m_ws.AllExpectedShown());
    }
}
#endif

#ifndef _WIN32  // generated locales
// A user whose locale is Big5: the run reads each name in Big5, so the trail byte of a
// double-byte character is never taken for a letter (兀b.txt never becomes 乙B.TXT).
TEST_F(CaseConversionTest, UnderABig5LocaleTrailBytesStayAsTheyAre) {
    GeneratedLocales locales({{"zh_TW.BIG5", "zh_TW", "BIG5"}});
    locales.Run([this] {
        m_system.characters = std::make_shared<CharacterSet>("zh_TW.BIG5");
        const std::string wu = "\xa4\x61";  // 兀
        m_work.MakeFile(wu + "b.txt", "wu");
        m_work.MakeFile("Plain.txt", "plain");
        StartRecording();
        OpenFolder("txt");
        Click(kUpperMode);
        ExpectDone(2);
        Enter();
        EXPECT_EQ(m_work.Names(), Sorted({"PLAIN.TXT", wu + "B.TXT"}));
        EXPECT_EQ(m_work.Read(wu + "B.TXT"), "wu");
        EXPECT_TRUE(m_ws.AllExpectedShown());
    });
}
#endif

}  // namespace
}  // namespace morvane::test
