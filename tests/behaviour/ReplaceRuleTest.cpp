// The find-and-replace rule on names: literal and regular-expression searches, the
// extension kept or included, the character fixes before the search, names that are not
// UTF-8, patterns that do not compile and patterns that would run without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReplaceRule.h"

namespace morvane {
namespace {

// Runs ReplaceRule over tables of searches and names and compares the name each forms, without
// touching a folder. OptionsOf turns a row's Search into the rule's options, and ExpectNewNames
// builds a new rule for each row that should succeed. The other tests build their rules
// themselves, because they expect an outcome other than Formed or use one rule for several names.
// Where no name can be formed, they also require that the output holds the old name.
struct Search {
    std::string find, replacement;
    // The rows fill these fields by position, so swapping two of the flags would still compile and
    // quietly change what the rows test.
    bool regex = false, ignoreCase = false, includeExtension = false;
    CharacterFixes fixes{};
};

ReplaceOptions OptionsOf(const Search& search) {
    ReplaceOptions options;
    options.findText = search.find;
    options.replacement = search.replacement;
    options.regex = search.regex;
    options.ignoreCase = search.ignoreCase;
    options.includeExtension = search.includeExtension;
    options.fixes = search.fixes;
    return options;
}

struct Case {
    const char* what;
    Search search;
    std::string name, newName;
};

// Returns void because the fatal assertion needs it; when a pattern fails to compile, the rows
// after it are not run.
void ExpectNewNames(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplaceRule rule(OptionsOf(c.search));
        // The message is read only when the assertion fails, which is just when there is an error
        // to read it from.
        ASSERT_FALSE(rule.Error()) << rule.Error()->message;
        std::string newName;
        EXPECT_EQ(rule.FormName(c.name, newName), ReplaceOutcome::Formed);
        EXPECT_EQ(newName, c.newName);
    }
}

constexpr bool kRegex = true;
constexpr bool kIgnoreCase = true;
constexpr bool kExtension = true;
// The flags are set by position. The rows below show their effect: this one turns full-width ＩＭＧ
// into IMG, kCompose joins か and its separate voicing mark into が, and kKana turns half-width ｶﾞ
// into ガ.
constexpr CharacterFixes kAscii{false, true, false, false};
constexpr CharacterFixes kCompose{true, false, false, false};
constexpr CharacterFixes kKana{false, false, true, false};
constexpr CharacterFixes kAll{true, true, true, true};

// Matches are taken from left to right and the search goes on behind each one: in "aaa" the first
// two letters become "b" and the single 'a' left cannot match "aa", which gives "ba". Replaced
// text is not searched again, so "_" can become "___".
TEST(ReplaceRuleTest, LiteralSearchesReplaceEveryOccurrenceAsTyped) {
    ExpectNewNames({
        {"a prefix removed", {"IMG_", ""}, "IMG_001.jpg", "001.jpg"},
        {"every occurrence", {"a", "o"}, "banana.txt", "bonono.txt"},
        {"Japanese text", {"コピー", "写し"}, "報告書 - コピー.docx", "報告書 - 写し.docx"},
        {"nothing found leaves the name", {"xyz", "abc"}, "IMG_001.jpg", "IMG_001.jpg"},
        {"the replacement may be longer", {"_", "___"}, "a_b.c", "a___b.c"},
        {"regular-expression characters are plain",
         {"a.c(", "$1\\"},
         "abc a.c(.txt",
         "abc $1\\.txt"},
        {"case matters by default", {"img", "pic"}, "IMG_001.jpg", "IMG_001.jpg"},
        {"ignoring case", {"img", "pic", false, kIgnoreCase}, "IMG_img.jpg", "pic_pic.jpg"},
        {"ignoring case of full-width letters",
         {"ａｂｃ", "x", false, kIgnoreCase},
         "ＡＢＣ.txt",
         "x.txt"},
        {"a match overlapping itself is taken once", {"aa", "b"}, "aaa", "ba"},
    });
}

// The name is parted at its last dot and only the base is searched, so '$' means the end of the
// base: "_\d+$" finds "_001" in "IMG_001". In "archive.tar.gz" the base is "archive.tar", and
// "r.g" would need the 'g' behind the parting dot. A dot in first place parts nothing, which
// leaves ".bashrc" whole.
TEST(ReplaceRuleTest, TheExtensionChangesOnlyWhenIncluded) {
    ExpectNewNames({
        {"the extension is kept", {"jpg", "png"}, "jpg_photo.jpg", "png_photo.jpg"},
        {"the extension is included",
         {"jpg", "png", false, false, kExtension},
         "jpg_photo.jpg",
         "png_photo.png"},
        {"the last dot parts the extension", {"tar", "zip"}, "archive.tar.gz", "archive.zip.gz"},
        {"a match across the dot needs the extension",
         {"r.g", "r_g"},
         "archive.tar.gz",
         "archive.tar.gz"},
        {"a name without a dot is all base", {"ME", "YOU"}, "README", "READYOU"},
        {"a dot only at the start is all base", {"bash", "zsh"}, ".bashrc", ".zshrc"},
        {"an empty base keeps its dot", {"old", "new"}, "old.", "new."},
        {"the regular expression's end is the base's end",
         {"_\\d+$", "", kRegex},
         "IMG_001.jpg",
         "IMG.jpg"},
        {"with the extension, the end is the name's",
         {"\\.jpe?g$", ".jpeg", kRegex, false, kExtension},
         "IMG_001.JPG.jpg",
         "IMG_001.JPG.jpeg"},
    });
}

// The braces in "${1}0" keep the zero out of the group number, which would otherwise read as 10.
// "x*" matches the empty text before each character and at the end, so "abc" gets four dashes and
// 写真 three, not one per byte. In "(a)|(b)" each match sets one group, and the other has to insert
// nothing rather than fail. An empty search is the exception to empty matches: it replaces
// nothing.
TEST(ReplaceRuleTest, RegularExpressionsInsertTheirGroups) {
    ExpectNewNames({
        {"a group", {"^IMG_(\\d+)", "photo-$1", kRegex}, "IMG_001.jpg", "photo-001.jpg"},
        {"groups swapped", {"(\\w+)-(\\w+)", "$2-$1", kRegex}, "foo-bar.txt", "bar-foo.txt"},
        {"a group in braces before a digit", {"(a)", "${1}0", kRegex}, "a.txt", "a0.txt"},
        {"the whole match", {"\\d+", "<$0>", kRegex}, "a1b22.txt", "a<1>b<22>.txt"},
        {"a named group", {"(?<num>\\d+)", "#${num}", kRegex}, "take 12.txt", "take #12.txt"},
        {"a named group without braces", {"(?<num>\\d+)", "#$num", kRegex}, "v2.txt", "v#2.txt"},
        {"a dollar sign", {"USD", "$$", kRegex}, "10USD.txt", "10$.txt"},
        {"a group that took no part is empty",
         {"(a)|(b)", "[$1$2]", kRegex},
         "ab.txt",
         "[a][b].txt"},
        {"an anchor at the start", {"^", "new_", kRegex}, "abc.txt", "new_abc.txt"},
        {"empty matches between characters", {"x*", "-", kRegex}, "abc.txt", "-a-b-c-.txt"},
        {"empty matches step whole characters", {"x*", "-", kRegex}, "写真.jpg", "-写-真-.jpg"},
        {"a dot is one character", {".", "x", kRegex}, "写真.jpg", "xx.jpg"},
        {"word characters include Japanese",
         {"(\\w+)_(\\d+)", "$2_$1", kRegex},
         "写真_001.jpg",
         "001_写真.jpg"},
        {"ignoring case", {"^img", "pic", kRegex, kIgnoreCase}, "IMG_001.jpg", "pic_001.jpg"},
        {"case matters by default", {"^img", "pic", kRegex}, "IMG_001.jpg", "IMG_001.jpg"},
        {"Japanese text in the pattern",
         {"コピー( \\(\\d+\\))?$", "写し", kRegex},
         "報告書 - コピー (2).docx",
         "報告書 - 写し.docx"},
        {"an empty search is no search", {"", "x", kRegex}, "abc.txt", "abc.txt"},
    });
}

// The order is part the name, fix it, then search. As the parting comes first, a full-width dot is
// no dot yet: all of ＩＭＧ．ＪＰＧ is base and becomes IMG.JPG, while the extension behind a plain dot
// keeps its width. A literal search text gets the same fixes, but a pattern does not, since （株）
// would turn into a group. In the row with ｶﾞｲﾄﾞ on both sides, the fixed search finds the fixed
// name and puts the half-width text back, so an unchanged name is the proof.
TEST(ReplaceRuleTest, NamesAreFixedBeforeTheSearch) {
    ExpectNewNames({
        {"the fixes alone",
         {"", "", false, false, false, kAll},
         "ＩＭＧ＿００１\u3000ｶﾞｲﾄﾞ.jpg",
         "IMG_001 ガイド.jpg"},
        {"a search finds the fixed name",
         {"IMG_", "", false, false, false, kAscii},
         "ＩＭＧ＿００１.jpg",
         "001.jpg"},
        {"the search text gets the same fixes",
         {"ＩＭＧ", "pic", false, false, false, kAscii},
         "IMG_1.jpg",
         "pic_1.jpg"},
        {"a composed search finds a name from a Mac",
         {"が", "ga", false, false, false, kCompose},
         "\u304b\u3099\u3063\u3053\u3046.txt",
         "gaっこう.txt"},
        {"without the fix it does not",
         {"が", "ga"},
         "\u304b\u3099\u3063\u3053\u3046.txt",
         "\u304b\u3099\u3063\u3053\u3046.txt"},
        {"a decomposed search finds a composed name",
         {"\u304b\u3099", "ga", false, false, false, kCompose},
         "がっこう.txt",
         "gaっこう.txt"},
        {"a regular expression is not widened",
         {"（株）", "", kRegex, false, false, kAscii},
         "（株）報告.txt",
         "(株)報告.txt"},
        {"the regular expression sees the fixed name",
         {"^\\(株\\)", "", kRegex, false, false, kAscii},
         "（株）報告.txt",
         "報告.txt"},
        {"the replacement is taken as typed",
         {"ｶﾞｲﾄﾞ", "ｶﾞｲﾄﾞ", false, false, false, kKana},
         "ｶﾞｲﾄﾞ.pdf",
         "ｶﾞｲﾄﾞ.pdf"},
        {"the extension keeps its width",
         {"", "", false, false, false, kAscii},
         "ＩＭＧ.ＪＰＧ",
         "IMG.ＪＰＧ"},
        {"unless it is included", {"", "", false, false, true, kAscii}, "ＩＭＧ.ＪＰＧ", "IMG.JPG"},
        {"a full-width dot parts nothing",
         {"", "", false, false, false, kAscii},
         "ＩＭＧ．ＪＰＧ",
         "IMG.JPG"},
    });
}

TEST(ReplaceRuleTest, NamesThatAreNotUtf8AreLeftAsTheyAre) {
    // 写真 in Shift-JIS, a Latin-1 name and a lone surrogate as Windows names may hold.
    const std::string names[] = {"\x8e\xca\x90\x5e_IMG_001.jpg", "IMG_caf\xe9.jpg",
                                 "IMG_\xed\xa0\x80.jpg"};
    // Plain text, a pattern and the fixes alone. The first would find its bytes in all three
    // names, yet none may be replaced.
    const Search searches[] = {
        {"IMG_", ""},
        {"^(\\w+)", "x", kRegex},
        {"", "", false, false, kExtension, kAll},
    };
    for (const Search& search : searches) {
        const ReplaceRule rule(OptionsOf(search));
        for (const std::string& name : names) {
            SCOPED_TRACE(search.find + " on " + name);
            // Filled beforehand, so that the test notices if the rule leaves the output untouched
            // instead of writing the old name to it.
            std::string newName = "earlier";
            EXPECT_EQ(rule.FormName(name, newName), ReplaceOutcome::NameNotUtf8);
            EXPECT_EQ(newName, name);
        }
    }
}

// PCRE2's own message and the byte offset where it found the fault, in the search text
// or in the replacement; no name is formed.
TEST(ReplaceRuleTest, APatternThatDoesNotCompileSaysWhyAndWhere) {
    using Field = SearchError::Field;
    struct ErrorCase {
        const char* what;
        Search search;
        Field field;
        // Compared word for word, so a PCRE2 that phrases a message differently fails here.
        std::string message;
        std::size_t offset;
    };
    // Offsets count bytes, not characters: in "写[z-a]" the first character takes three, so the 'a'
    // that ends the range is at 6. An offset equal to the length, such as 3 for "a(b", means the
    // fault showed at the end of the text. The last two rows are literal searches, for which text
    // that is not UTF-8 is an error as well.
    const ErrorCase cases[] = {
        {"an open group", {"a(b", "", kRegex}, Field::FindText, "missing closing parenthesis", 3},
        {"a range out of order",
         {"写[z-a]", "", kRegex},
         Field::FindText,
         "range out of order in character class",
         6},
        {"a repeat of nothing",
         {"*a", "", kRegex},
         Field::FindText,
         "quantifier does not follow a repeatable item",
         0},
        {"\\C could split a character",
         {"a\\C", "", kRegex},
         Field::FindText,
         "using \\C is disabled by the application",
         3},
        {"a group the pattern lacks",
         {"(a)", "$2", kRegex},
         Field::Replacement,
         "unknown substring",
         1},
        {"a name the pattern lacks",
         {"(?<n>a)", "${m}", kRegex},
         Field::Replacement,
         "unknown substring",
         2},
        {"an unclosed brace",
         {"(a)", "x${1", kRegex},
         Field::Replacement,
         "expected closing curly bracket in replacement string",
         4},
        {"a lone dollar sign",
         {"(a)", "x$", kRegex},
         Field::Replacement,
         "invalid replacement string",
         2},
        {"a search text that is not UTF-8",
         {"IMG\xff", ""},
         Field::FindText,
         "UTF-8 error: illegal byte (0xfe or 0xff)",
         3},
        {"a replacement that is not UTF-8",
         {"IMG", "\xe5\x86"},
         Field::Replacement,
         "UTF-8 error: 1 byte missing at end",
         0},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplaceRule rule(OptionsOf(c.search));
        // Checked before any name is formed: a fault in the replacement, such as a group the
        // pattern lacks, has to be known once the rule is built and not at the first match.
        ASSERT_TRUE(rule.Error());
        EXPECT_EQ(rule.Error()->field, c.field);
        EXPECT_EQ(rule.Error()->message, c.message);
        EXPECT_EQ(rule.Error()->offset, c.offset);
        std::string newName;
        // The name contains the 'a' that several of these patterns look for, and still comes back
        // as it was.
        EXPECT_EQ(rule.FormName("a.txt", newName), ReplaceOutcome::InvalidPattern);
        EXPECT_EQ(newName, "a.txt");
    }
    // A literal search takes the same text as it stands.
    EXPECT_FALSE(ReplaceRule(OptionsOf({"a(b", "$2"})).Error());
}

// Nested repeats that backtrack without end on a name that almost matches: the search
// gives up at its limit on that name, and the next name is searched as usual.
TEST(ReplaceRuleTest, APathologicalPatternStopsAtItsLimit) {
    // Each pattern can divide a run of letters in many ways: (a+)+ takes "aaa" as aaa, aa+a, a+aa
    // or a+a+a, and every further letter doubles the number. The '!' at the end of the name below
    // keeps '$' from matching, so all of those ways would be tried.
    for (const char* pattern : {"(a+)+$", "(a|aa)+$", "^(\\w+\\s?)*$"}) {
        SCOPED_TRACE(pattern);
        const ReplaceRule rule(OptionsOf({pattern, "x", kRegex, false, kExtension}));
        ASSERT_FALSE(rule.Error());
        const std::string name = std::string(60, 'a') + " " + std::string(40, 'a') + "!";
        std::string newName;
        EXPECT_EQ(rule.FormName(name, newName), ReplaceOutcome::LimitReached);
        EXPECT_EQ(newName, name);
        // The same rule again, to show that reaching the limit leaves nothing behind in it. Each
        // pattern takes the whole of "aaa" as one match, hence a single "x".
        EXPECT_EQ(rule.FormName("aaa", newName), ReplaceOutcome::Formed);
        EXPECT_EQ(newName, "x");
    }
}

// The rule and the output string are both shared by all the names, and the longest name comes
// first, so text or groups kept from an earlier call would show in the shorter results. The digits
// are handled as text, which is why twenty of them pass unchanged. The empty name is valid input
// and forms an empty name.
TEST(ReplaceRuleTest, OneRuleFormsNameAfterNameWithNothingLeftOver) {
    const ReplaceRule rule(OptionsOf({"(\\d+)", "[$1]", kRegex, false, false, kKana}));
    std::string newName;
    const std::pair<std::string, std::string> names[] = {
        {"ｶﾞｲﾄﾞ 12345678901234567890.pdf", "ガイド [12345678901234567890].pdf"},
        {"a1.b", "a[1].b"},
        {"no digits", "no digits"},
        {"", ""},
    };
    for (const auto& [name, expected] : names) {
        EXPECT_EQ(rule.FormName(name, newName), ReplaceOutcome::Formed);
        EXPECT_EQ(newName, expected);
    }
}

}  // namespace
}  // namespace morvane
