// Case conversion of names as bytes: UTF-8 names, legacy Shift-JIS names on a UTF-8
// desktop, and names under other multibyte locales, read in their own character set.
#include <gtest/gtest.h>

#include <string>

#include "CaseConversion.h"
#include "Utf16Text.h"

#ifndef _WIN32
#include <locale.h>

#include "GeneratedLocales.h"
#endif

namespace morvane {
namespace {

// The two byte rules alone: ASCII letters change; under the Shift-JIS rule a lead byte
// carries the byte after it unchanged.
TEST(ConvertCaseTest, TheUtf8AndShiftJisRulesChangeOnlySingleByteLetters) {
    struct Case {
        const char* what;
        std::string name;
        std::string upperUtf8, lowerUtf8, upperShiftJis, lowerShiftJis;
    };
    const Case cases[] = {
        {"ascii letters only", "aZ09 _-.[]{}~@", "AZ09 _-.[]{}~@", "az09 _-.[]{}~@",
         "AZ09 _-.[]{}~@", "az09 _-.[]{}~@"},
        {"empty", "", "", "", "", ""},
        {"utf-8: a letter after a high byte still changes", "\xc3\xa9t\xc3\xa9.Doc",
         "\xc3\xa9T\xc3\xa9.DOC", "\xc3\xa9t\xc3\xa9.doc", "\xc3\xa9T\xc3\xa9.DOC",
         "\xc3\xa9t\xc3\xa9.doc"},
        {"utf-8 sharp s: 0x9f leads a pair in shift-jis",
         "a\xc3\x9f"
         "b",
         "A\xc3\x9f"
         "B",
         "a\xc3\x9f"
         "b",
         "A\xc3\x9f"
         "b",
         "a\xc3\x9f"
         "b"},
        {"latin-1 bytes", "\xe9t\xe9", "\xe9T\xe9", "\xe9t\xe9", "\xe9t\xe9", "\xe9t\xe9"},
        {"shift-jis trail bytes 'A' (0x83 0x41) and 'a' (0x83 0x61)", "\x83\x41\x83\x61q",
         "\x83\x41\x83\x41Q", "\x83\x61\x83\x61q", "\x83\x41\x83\x61Q", "\x83\x41\x83\x61q"},
        {"shift-jis lead bytes at the edges: 0x81, 0x9f, 0xe0, 0xfc", "\x81Z\x9fz\xe0Z\xfcz",
         "\x81Z\x9fZ\xe0Z\xfcZ", "\x81z\x9fz\xe0z\xfcz", "\x81Z\x9fz\xe0Z\xfcz",
         "\x81Z\x9fz\xe0Z\xfcz"},
        {"half-width katakana 0xa1 and 0xdf stand alone",
         "\xa1"
         "a\xdf"
         "B",
         "\xa1"
         "A\xdf"
         "B",
         "\xa1"
         "a\xdf"
         "b",
         "\xa1"
         "A\xdf"
         "B",
         "\xa1"
         "a\xdf"
         "b"},
        {"0x80 and 0xa0 take the next byte along in shift-jis",
         "\x80"
         "a\xa0"
         "b",
         "\x80"
         "A\xa0"
         "B",
         "\x80"
         "a\xa0"
         "b",
         "\x80"
         "a\xa0"
         "b",
         "\x80"
         "a\xa0"
         "b"},
        {"control bytes and 0x7f take the next byte along in shift-jis",
         "\x01"
         "a\x7f"
         "bc",
         "\x01"
         "A\x7f"
         "BC",
         "\x01"
         "a\x7f"
         "bc",
         "\x01"
         "a\x7f"
         "bC",
         "\x01"
         "a\x7f"
         "bc"},
        {"a lead byte at the very end", "ab\x83", "AB\x83", "ab\x83", "AB\x83", "ab\x83"},
        {"digits and half-width katakana name",
         "\xb6\xc5"
         "123.Jpg",
         "\xb6\xc5"
         "123.JPG",
         "\xb6\xc5"
         "123.jpg",
         "\xb6\xc5"
         "123.JPG",
         "\xb6\xc5"
         "123.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string converted;
        ConvertCaseUtf8(c.name, true, converted);
        EXPECT_EQ(converted, c.upperUtf8);
        ConvertCaseUtf8(c.name, false, converted);
        EXPECT_EQ(converted, c.lowerUtf8);
        ConvertCaseShiftJis(c.name, true, converted);
        EXPECT_EQ(converted, c.upperShiftJis);
        ConvertCaseShiftJis(c.name, false, converted);
        EXPECT_EQ(converted, c.lowerShiftJis);
    }
}

TEST(ConvertCaseTest, TheBufferFormLeavesNothingOfALongerEarlierName) {
    std::string converted = "a much longer earlier name";
    ConvertCaseShiftJis("Ab", true, converted);
    EXPECT_EQ(converted, "AB");
    CharacterSet utf8("C.UTF-8");
    ConvertCase("Ab", true, utf8, converted);
    EXPECT_EQ(converted, "AB");
}

TEST(ConvertCaseTest, TellsValidUtf8FromLegacyBytes) {
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"ascii", "abc.txt", true},
        {"empty", "", true},
        {"kanji", "\xe5\x86\x99\xe7\x9c\x9f", true},
        {"four bytes", "\xf0\x9f\x98\x80", true},
        {"shift-jis te su to", "\x83\x65\x83\x58\x83\x67", false},
        {"a lone continuation byte", "a\x80", false},
        {"cut short", "\xe5\x86", false},
        {"overlong slash", "\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"latin-1", "caf\xe9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsStrictUtf8(c.text), c.valid);
    }
}

// On a UTF-8 desktop a valid UTF-8 name changes its ASCII letters, and any other name is
// a legacy Shift-JIS name whose trail bytes never change.
TEST(ConvertCaseTest, OnAUtf8DesktopANameThatIsNotUtf8IsShiftJis) {
    const CharacterSet utf8("C.UTF-8");
    ASSERT_TRUE(utf8.IsUtf8());
    struct Case {
        const char* what;
        std::string name, upper, lower;
    };
    // テスト_abc.txt in Shift-JIS: the trail bytes 0x65, 0x58 and 0x67 are letters.
    const std::string tesuto = "\x83\x65\x83\x58\x83\x67";
    const Case cases[] = {
        {"shift-jis", tesuto + "_abc.txt", tesuto + "_ABC.TXT", tesuto + "_abc.txt"},
        {"shift-jis, upper already", tesuto + "_ABC.TXT", tesuto + "_ABC.TXT", tesuto + "_abc.txt"},
        {"utf-8", "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88_Abc.txt",
         "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88_ABC.TXT",
         "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88_abc.txt"},
        {"utf-8 sharp s keeps the letter after it",
         "a\xc3\x9f"
         "b",
         "A\xc3\x9f"
         "B",
         "a\xc3\x9f"
         "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConvertCase(c.name, true, utf8), c.upper);
        EXPECT_EQ(ConvertCase(c.name, false, utf8), c.lower);
    }
}

// Locales generated for the test and the C library's thread locale are Linux's; on
// Windows names are always UTF-8.
#ifndef _WIN32
// Under any other multibyte locale the name is read in the locale's own character set:
// only characters of one byte that are ASCII letters change.
TEST(ConvertCaseTest, UnderOtherMultibyteLocalesOnlySingleByteLettersChange) {
    test::GeneratedLocales locales({{"zh_TW.BIG5", "zh_TW", "BIG5"},
                                    {"zh_CN.GBK", "zh_CN", "GBK"},
                                    {"ja_JP.EUC-JP", "ja_JP", "EUC-JP"},
                                    {"ja_JP.SHIFT_JISX0213", "ja_JP", "SHIFT_JISX0213"}});
    locales.Run([] {
        struct Case {
            const char* locale;
            std::string name, upper, lower;
        };
        const Case cases[] = {
            // 兀b.txt: 兀 is A4 61; upper case must not make it 乙 (A4 41).
            {"zh_TW.BIG5",
             "\xa4\x61"
             "b.txt",
             "\xa4\x61"
             "B.TXT",
             "\xa4\x61"
             "b.txt"},
            {"zh_TW.BIG5",
             "\xa4\x41"
             "B.TXT",
             "\xa4\x41"
             "B.TXT",
             "\xa4\x41"
             "b.txt"},
            {"zh_CN.GBK",
             "\x81\x61"
             "z\x81\x5a.Txt",
             "\x81\x61"
             "Z\x81\x5a.TXT",
             "\x81\x61"
             "z\x81\x5a.txt"},
            // EUC-JP: a half-width katakana after its 0x8E, then a letter.
            {"ja_JP.EUC-JP",
             "\x8e\xb1"
             "a\xa5\xc6.Txt",
             "\x8e\xb1"
             "A\xa5\xc6.TXT",
             "\x8e\xb1"
             "a\xa5\xc6.txt"},
            {"ja_JP.SHIFT_JISX0213", "\x83\x65\x83\x58\x83\x67_abc.txt",
             "\x83\x65\x83\x58\x83\x67_ABC.TXT", "\x83\x65\x83\x58\x83\x67_abc.txt"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.locale);
            const CharacterSet characters(c.locale);
            ASSERT_FALSE(characters.IsUtf8());
            EXPECT_EQ(ConvertCase(c.name, true, characters), c.upper);
            EXPECT_EQ(ConvertCase(c.name, false, characters), c.lower);
        }
    });
}

TEST(ConvertCaseTest, ReadingACharacterSetLeavesTheProcessAndThreadLocaleAlone) {
    const std::string before = setlocale(LC_ALL, nullptr);
    const locale_t threadBefore = uselocale(static_cast<locale_t>(0));
    const CharacterSet utf8("C.UTF-8");
    ConvertCase("\x83\x65z", true, utf8);
    const CharacterSet c("C");
    ConvertCase("ab", true, c);
    EXPECT_EQ(setlocale(LC_ALL, nullptr), before);
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), threadBefore);
}
#endif

}  // namespace
}  // namespace morvane
