#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"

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
        {"a*b", "ab", true},
        {"*ab", "aab", true},
        {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbx", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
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
        // '?' is one byte, so a two-byte character takes two.
        {"?", "\xc3\xa9", false},
        {"??", "\xc3\xa9", true},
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
}

}  // namespace
}  // namespace morvane
