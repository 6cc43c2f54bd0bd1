// Bytes shown in widgets and typing spliced back into the bytes.
#include <gtest/gtest.h>

#include "DisplayText.h"

namespace morvane {
namespace {

// One replacement per byte, not per broken sequence, keeps shown characters and bytes in step: the
// two bytes left of a cut three-byte sequence show as two replacements. SpliceTyped can then tell
// which byte an edit touched.
TEST(DisplayText, ShowsEachByteOutsideAValidSequenceAsOneReplacement) {
    struct Case {
        std::string bytes;
        QString shown;
    };
    // The literal with \xff is split before the b because b is a hex digit and would be read as
    // part of the escape.
    const Case cases[] = {
        {"plain.txt", QStringLiteral("plain.txt")},
        {"写真", QStringLiteral("写真")},
        {"\xf0\x9f\x93\xb7", QString::fromUtf8("\xf0\x9f\x93\xb7")},  // outside the BMP
        {"a\xff"
         "b",
         QStringLiteral("a\uFFFDb")},
        {"\xe5\x86", QStringLiteral("\uFFFD\uFFFD")},            // cut sequence
        {"\xc0\xaf", QStringLiteral("\uFFFD\uFFFD")},            // overlong '/'
        {"\xed\xa0\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD")},  // a surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ToDisplay(c.bytes), c.shown);
    }
}

TEST(DisplayText, TypingKeepsTheBytesOutsideTheChangedSpan) {
    struct Case {
        const char* name;
        std::string bytes;
        QString typed;
        std::string expected;
    };
    const std::string photo = "\xf0\x9f\x93\xb7";
    // The two emoji in "pair replaced" share their first UTF-16 unit, so a comparison unit by unit
    // must not cut inside the pair. In "delete one invalid" both bytes look alike, and the first
    // is the one kept. A replacement character that is typed is stored as its own three bytes, ef
    // bf bd.
    const Case cases[] = {
        {"append", "abc", QStringLiteral("abcd"), "abcd"},
        {"replace all", "abc", QStringLiteral("写"), "写"},
        {"append after invalid", "/d/\xff\xfe", QStringLiteral("/d/\uFFFD\uFFFDx"), "/d/\xff\xfex"},
        {"insert between invalid", "\xff\xfe", QStringLiteral("\uFFFDz\uFFFD"), "\xffz\xfe"},
        {"delete one invalid", "a\xff\xfe", QStringLiteral("a\uFFFD"), "a\xff"},
        {"type a replacement", "ab", QStringLiteral("a\uFFFDb"),
         "a\xef\xbf\xbd"
         "b"},
        {"after a pair", "x" + photo, QString::fromUtf8("x" + photo + "y"), "x" + photo + "y"},
        {"pair replaced", photo, QString::fromUtf8("\xf0\x9f\x93\xb8"), "\xf0\x9f\x93\xb8"},
        {"clear", "\xff", QString(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpliceTyped(c.bytes, c.typed), c.expected);
    }
}

}  // namespace
}  // namespace morvane
