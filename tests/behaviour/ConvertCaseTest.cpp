// Case conversion of names as bytes, under both code pages, and the code page a locale's
// character set stands for.
#include <gtest/gtest.h>
#include <locale.h>

#include <string>

#include "mainwnd/CaseConversion.h"

namespace morvane {
namespace {

TEST(ConvertCaseTest, ChangesAsciiLettersAndKeepsMultiByteCharacters) {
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
        EXPECT_EQ(ConvertCase(c.name, true, CodePage::Utf8), c.upperUtf8);
        EXPECT_EQ(ConvertCase(c.name, false, CodePage::Utf8), c.lowerUtf8);
        EXPECT_EQ(ConvertCase(c.name, true, CodePage::ShiftJis), c.upperShiftJis);
        EXPECT_EQ(ConvertCase(c.name, false, CodePage::ShiftJis), c.lowerShiftJis);
    }
}

TEST(ConvertCaseTest, TheBufferFormLeavesNothingOfALongerEarlierName) {
    std::string converted = "a much longer earlier name";
    ConvertCase("Ab", true, CodePage::ShiftJis, converted);
    EXPECT_EQ(converted, "AB");
}

TEST(ConvertCaseTest, OnlyShiftJisCharacterSetsSelectShiftJis) {
    struct Case {
        const char* codeset;
        CodePage codePage;
    };
    const Case cases[] = {
        {"SHIFT_JIS", CodePage::ShiftJis},
        {"SJIS", CodePage::ShiftJis},
        {"CP932", CodePage::ShiftJis},
        {"shift_jis", CodePage::ShiftJis},
        {"UTF-8", CodePage::Utf8},
        {"ANSI_X3.4-1968", CodePage::Utf8},
        {"EUC-JP", CodePage::Utf8},
        {"SJIS-open", CodePage::Utf8},
        {"", CodePage::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codeset);
        EXPECT_EQ(CodePageOfCodeset(c.codeset), c.codePage);
    }
}

TEST(ConvertCaseTest, DetectingTheCodePageLeavesTheProcessLocaleAlone) {
    const std::string before = setlocale(LC_ALL, nullptr);
    SystemCodePage();
    EXPECT_EQ(setlocale(LC_ALL, nullptr), before);
}

}  // namespace
}  // namespace morvane
