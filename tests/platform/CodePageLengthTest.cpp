// The fields' limits count as the legacy code page does: one for ASCII and half-width
// kana, two for any other character; a byte of another character set counts one.
#include <gtest/gtest.h>

#include "CodePageLength.h"

namespace morvane {
namespace {

TEST(CodePageLengthTest, CountsEachCharacterAsShiftJisWould) {
    struct Row {
        const char* what;
        std::string text;
        std::size_t length;
    };
    const Row rows[] = {
        {"empty", "", 0},
        {"ASCII", "photo_01.jpg", 12},
        {"hiragana", "しゃしん", 8},
        {"kanji", "写真", 4},
        {"full-width letters", "ＪＰＧ", 6},
        {"half-width kana, the first and the last", "\xef\xbd\xa1\xef\xbe\x9f", 2},
        {"half-width kana with its voiced mark", "ｶﾞｲﾄﾞ", 5},
        {"just outside the half-width kana", "\xef\xbd\xa0\xef\xbe\xa0", 4},  // U+FF60, U+FFA0
        {"the ideographic space", "\xe3\x80\x80", 2},
        {"a character outside the BMP", "\xf0\x9f\x98\x80", 2},
        {"mixed", "IMG_写真ｶﾒﾗ.jpg", 4 + 4 + 3 + 4},
        {"Shift-JIS bytes count as bytes", "\x8e\xca\x90\x5e", 4},
        {"EUC-JP bytes count as bytes", "\xbc\xcc\xbf\xbf", 4},
        {"a stray continuation byte",
         "a\x80"
         "b",
         3},
        {"a character cut short", "a\xe5\x86", 3},
        {"a surrogate spelt in UTF-8 is no character", "\xed\xa0\x80", 3},
        {"an overlong form is no character", "\xc0\xaf", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(CodePageLength(row.text), row.length);
    }
}

}  // namespace
}  // namespace morvane
