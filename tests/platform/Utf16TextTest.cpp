/*
 * Checks the conversions between UTF-8 and UTF-16 and the strict UTF-8 test. The conversions are
 * lenient: a lone surrogate survives the round trip as three bytes, while bytes that start no
 * character become U+FFFD and cannot be recovered. The strict test refuses such a surrogate.
 */
#include <gtest/gtest.h>

#include <string>

#include "Utf16Text.h"

namespace morvane {
namespace {

TEST(Utf16TextTest, NamesRoundTripThroughUtf16) {
    struct Case {
        std::string name, utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"ascii", "a.JPG", u"a.JPG"},
        {"kana", "\xe6\x97\xa5\xe6\x9c\xac.txt", u"\u65e5\u672c.txt"},
        {"half-width", "\xef\xbe\x8c\xef\xbd\xab", u"\uff8c\uff6b"},
        {"astral", "\xf0\x9f\x98\x80", u"\U0001F600"},
        {"lone high surrogate",
         "a\xed\xa0\x80"
         "b",
         std::u16string{u'a', 0xD800, u'b'}},
        {"lone low surrogate", "\xed\xb0\x80", std::u16string(1, char16_t{0xDC00})},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
    }
}

TEST(Utf16TextTest, BytesThatStartNoCharacterBecomeTheReplacementCharacter) {
    // The literal is in two parts because a hex escape takes in every hex digit after it, and "b"
    // is one.
    EXPECT_EQ(Utf16FromUtf8("a\xff"
                            "b"),
              u"a\ufffdb");
    // Each byte of a cut character is replaced on its own, so two bytes give two replacements.
    EXPECT_EQ(Utf16FromUtf8("\xe6\x97"), u"\ufffd\ufffd");
    EXPECT_EQ(Utf16FromUtf8("\xc0\xaf"), u"\ufffd\ufffd");  // a long form of '/'
}

TEST(Utf16TextTest, StrictUtf8TellsAnsiTextApart) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The Shift_JIS row fails at 8E, a byte that can only continue a UTF-8 character, not start
    // one.
    const Case cases[] = {
        {"C:\\photos", true},
        {"C:\\\xe5\x86\x99\xe7\x9c\x9f", true},  // 写真 in UTF-8
        {"C:\\\x8e\xca\x90\x5e", false},         // 写真 in Shift_JIS
        {"\xed\xa0\x80", false},                 // a surrogate
        {"\xf4\x90\x80\x80", false},             // above U+10FFFF
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsStrictUtf8(c.text), c.valid);
    }
}

}  // namespace
}  // namespace morvane
