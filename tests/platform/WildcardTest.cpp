#include <gtest/gtest.h>

#include <string>

#include "FileSystem.h"

namespace morvane {
namespace {

TEST(WildcardTest, FollowsTheWindowsRules) {
    struct Case {
        std::string mask, name;
        bool matches;
    };
    const Case cases[] = {
        // Stars and question marks.
        {"*", "anything", true},
        {"*.txt", "a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"*.txt", "txt", false},
        {"*.txt", ".txt", true},
        {"*ab", "b", false},
        {"*", "", true},
        {"a*b", "ab", true},
        {"*ab", "aab", true},
        {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbx", false},
        {"a?c", "abc", true},
        {"*.t?t", "notes.tXt", true},
        {"abc", "abcd", false},
        {"", "", true},
        {"", "a", false},
        // ASCII letters without case, every other byte exact.
        {"*.jpg", "a.JPG", true},
        {"*.JPG", "b.jpg", true},
        {"*.jpg", "a.jpeg", false},
        {"@", "`", false},
        {"[", "{", false},
        {"\xc3\xa9", "\xc3\x89", false},  // é is not É: only ASCII folds
        {"*.txt", "\xff\xfe.TXT", true},
        // '?' is one character: a whole UTF-8 sequence, or one byte of a name that is
        // not valid UTF-8.
        {"?", "\xc3\xa9", true},
        {"??", "\xc3\xa9", true},
        {"?", "\xe3\x81\x82", true},
        {"?", "\xf0\x9f\x98\x80", true},
        {"*.?", "b.\xe3\x81\x82", true},
        {"*.?", "b.\xe3\x81\x82\xe3\x81\x82", false},
        {"?", "\xff\xfe", false},
        {"??", "\xff\xfe", true},
        {"?", "\xe3\x81", false},      // a cut sequence is bytes
        {"?", "\xc0\xaf", false},      // an overlong form is bytes
        {"?", "\xed\xa0\x80", false},  // so is a surrogate
        {"a?b", "a\u00e9b", true},
        // '?' also matches nothing at the end of a name or before its dot, never
        // elsewhere.
        {"*.tx?", "a.tx", true},
        {"*.tx?", "a.txt", true},
        {"*.tx?", "a.txtt", false},
        {"a?.txt", "a.txt", true},
        {"a?.txt", "ab.txt", true},
        {"a?.txt", "abc.txt", false},
        {"a??.txt", "a.txt", true},
        {"a??", "a", true},
        {"?", "", true},
        {"?a", "a", false},
        {"a?c", "ac", false},
        {"*a?", "xa", true},
        {"?.*", "a", true},
        // "*.*" matches every name, and a mask ending in ".*" the name without it.
        {"*.*", "noext", true},
        {"*.*", "a.b.c", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.txt", ".", false},
        {"a.*", "a", true},
        {"a.*", "a.b", true},
        {"a.*", "ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask '" + c.mask + "', name '" + c.name + "'");
        EXPECT_EQ(MatchWildcard(c.mask, c.name), c.matches);
    }
}

TEST(WildcardTest, ManyStarsAgainstALongNameNeedNoBacktrackingBlowUp) {
    // Exponential backtracking would not return from this within the test's life.
    std::string name(200, 'a');
    EXPECT_FALSE(MatchWildcard("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", name));
    EXPECT_TRUE(MatchWildcard("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a", name));
    EXPECT_FALSE(MatchWildcard("*?a*?a*?a*?a*?a*?a*?a*?a*?a*?a*?a*?a*?a*?a*?a*?a*?b", name));
}

}  // namespace
}  // namespace morvane
