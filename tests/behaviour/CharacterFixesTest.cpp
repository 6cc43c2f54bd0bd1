// The character fixes, each on its own and together: voiced marks joined through the
// system's own normalisation, our width tables, and nothing folded that must stay.
#include <gtest/gtest.h>

#include <string>

#include "CharacterFixes.h"

namespace morvane {
namespace {

// Runs ApplyCharacterFixes over tables of text and compares the exact result, first with one fix
// switched on, then with all four, then with none. Only builds a set with a single fix by setting
// the flag that a member pointer selects, and the constants made from it are shared by the tests
// below. Both forms of the function are covered: the one that returns the text and the one that
// writes into a caller's string.
CharacterFixes Only(bool CharacterFixes::*fix) {
    CharacterFixes fixes;
    fixes.*fix = true;
    return fixes;
}

const CharacterFixes kCompose = Only(&CharacterFixes::composeVoicedMarks);
const CharacterFixes kAscii = Only(&CharacterFixes::asciiHalfWidth);
const CharacterFixes kKana = Only(&CharacterFixes::kanaFullWidth);
const CharacterFixes kSpace = Only(&CharacterFixes::spaceHalfWidth);
// Filled by position, so it depends on the set having exactly these four flags; a further one
// would not be switched on here.
const CharacterFixes kAll{true, true, true, true};

TEST(CharacterFixesTest, EachFixChangesItsOwnCharactersAlone) {
    struct Case {
        const char* what;
        CharacterFixes fixes;
        std::string text, fixed;
    };
    // Rows that change text stand beside rows that must not. With kKana, ｶﾞ is two characters and
    // becomes the single ガ, but ｱﾞ has no joined form and becomes ア followed by a separate ゛.
    // Escapes are used where joined and separate marks would look alike on screen.
    const Case cases[] = {
        // Joining: names from a Mac carry the marks apart (NFD).
        {"ka and a combining voiced mark", kCompose, "\u304b\u3099\u304d\u3099.txt",
         "\u304c\u304e.txt"},
        {"ha and a combining semi-voiced mark", kCompose, "\u30cf\u309a\u30f3", "パン"},
        {"katakana u and a voiced mark", kCompose, "\u30a6\u3099", "ヴ"},
        {"a Latin accent composes too", kCompose, "cafe\u0301", "caf\u00e9"},
        {"joining leaves widths alone", kCompose, "ＩＭＧ　ｶﾞ", "ＩＭＧ　ｶﾞ"},
        // Full-width letters, digits and symbols.
        {"scanner name", kAscii, "ＩＭＧ＿００１", "IMG_001"},
        {"lower case and symbols", kAscii, "ａｂｃ！＃＄％＆（）＋，－．＝＠［］＾｀｛｝",
         "abc!#$%&()+,-.=@[]^`{}"},
        {"the characters no Windows name takes stay", kAscii, "／＼：＊？＂＜＞｜",
         "／＼：＊？＂＜＞｜"},
        {"the wave dash stays", kAscii, "１～２", "1～2"},
        {"kana, kanji and the ideographic space stay", kAscii, "写真　ｶﾞ", "写真　ｶﾞ"},
        // Half-width katakana.
        {"voiced marks join their kana", kKana, "ｶﾞｲﾄﾞ", "ガイド"},
        {"semi-voiced marks join theirs", kKana, "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"},
        {"u takes a voiced mark", kKana, "ｳﾞｧｲｵﾘﾝ", "ヴァイオリン"},
        {"wa and wo take a voiced mark", kKana, "ﾜﾞｦﾞ", "\u30f7\u30fa"},
        {"a kana no mark joins keeps it beside", kKana, "ｱﾞｶﾟ", "ア゛カ゜"},
        {"a lone mark at either end", kKana, "ﾞｱﾟ", "゛ア゜"},
        {"punctuation and the long vowel", kKana, "｡｢ｰ｣､･", "。「ー」、・"},
        {"the whole table's edges", kKana, "ｦｧｯﾝ", "ヲァッン"},
        {"kana fix leaves full-width letters", kKana, "ＩＭＧｶ", "ＩＭＧカ"},
        // The ideographic space.
        {"ideographic space", kSpace, "写真\u3000一覧\u3000", "写真 一覧 "},
        {"space fix leaves the rest", kSpace, "ＩＭＧ\u3000ｶ", "ＩＭＧ ｶ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ApplyCharacterFixes(c.fixes, c.text), c.fixed);
    }
}

TEST(CharacterFixesTest, NothingThatCompatibilityFoldingWouldDestroyChanges) {
    // Under NFKC ① would become 1, ㈱ (株), ～ ~, ½ 1⁄2, ™ TM and ﬁ fi.
    for (const CharacterFixes& fixes : {kCompose, kAscii, kKana, kSpace, kAll}) {
        // ～ is the delicate one: it lies in the same Unicode block as the full-width letters that
        // kAscii narrows, so it has to be left out explicitly.
        EXPECT_EQ(ApplyCharacterFixes(fixes, "①㈱～½™ﬁ"), "①㈱～½™ﬁ");
    }
}

TEST(CharacterFixesTest, TheFixesTogether) {
    struct Case {
        const char* what;
        std::string text, fixed;
    };
    // The second row depends on the order of the fixes. Joining before widening would find no pair
    // in ｶ and U+3099, and would leave カ with its mark still apart.
    const Case cases[] = {
        {"every kind at once", "ＩＭＧ＿００１\u3000ｶﾞｲﾄﾞ\u3000\u304b\u3099.jpg",
         "IMG_001 ガイド \u304c.jpg"},
        // Widened first, the kana then meets its combining mark and NFC joins them.
        {"a half-width kana with a combining mark", "ｶ\u3099", "ガ"},
        {"ascii only", "plain name.txt", "plain name.txt"},
        {"empty", "", ""},
        {"four-byte characters pass through", "\U0001F600ｶﾞ", "\U0001F600ガ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ApplyCharacterFixes(kAll, c.text), c.fixed);
    }
    // With no fix on, even the pair U+304B U+3099 must stay two characters, so normalisation may
    // not run unasked.
    EXPECT_EQ(ApplyCharacterFixes(CharacterFixes{}, "ＩＭＧ\u3000ｶﾞ\u304b\u3099"),
              "ＩＭＧ\u3000ｶﾞ\u304b\u3099");
}

TEST(CharacterFixesTest, TheBufferFormLeavesNothingOfALongerEarlierText) {
    // Longer than any result below, so appending or overwriting only the front would show. The
    // same string then goes through all three calls.
    std::string fixed = "a much longer earlier name that was fixed before";
    ApplyCharacterFixes(kKana, "ｶﾞ", fixed);
    EXPECT_EQ(fixed, "ガ");
    ApplyCharacterFixes(kCompose, "\u304b\u3099", fixed);
    EXPECT_EQ(fixed, "\u304c");
    // Nothing in "ab" needs fixing, yet the buffer must still be written. The earlier result is
    // three bytes long, so a leftover byte would show here too.
    ApplyCharacterFixes(kAll, "ab", fixed);
    EXPECT_EQ(fixed, "ab");
}

}  // namespace
}  // namespace morvane
