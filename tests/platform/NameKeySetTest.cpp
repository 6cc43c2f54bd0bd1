// The plan's set of name keys: marks set and cleared per key, keys never added have none,
// and nothing is lost when the set grows past the room reserved for it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "NameKeySet.h"

namespace morvane::test {
namespace {

TEST(NameKeySetTest, KeepsEachKeysMarksThroughGrowth) {
    NameKeySet set;
    EXPECT_EQ(set.Marks("a"), 0);
    set.Reserve(4);
    constexpr int kKeys = 5000;
    for (int i = 0; i < kKeys; ++i) {
        set.Mark("name" + std::to_string(i), NameKeySet::kPresent);
    }
    // A rename: the old key leaves, the new one comes, given by the plan.
    set.Mark("name7", 0, NameKeySet::kPresent);
    set.Mark("new7", NameKeySet::kPresent | NameKeySet::kProduced);
    set.Mark("name8", NameKeySet::kFreed, NameKeySet::kPresent);
    for (int i = 0; i < kKeys; ++i) {
        SCOPED_TRACE(i);
        const std::uint8_t expected = i == 7   ? 0
                                      : i == 8 ? NameKeySet::kFreed
                                               : NameKeySet::kPresent;
        ASSERT_EQ(set.Marks("name" + std::to_string(i)), expected);
    }
    EXPECT_EQ(set.Marks("new7"), NameKeySet::kPresent | NameKeySet::kProduced);
    EXPECT_EQ(set.Marks("name"), 0);
    EXPECT_EQ(set.Marks(""), 0);
    EXPECT_EQ(set.Marks("NAME1"), 0);
    // Taken back: the new key loses both marks, the old one is there again.
    set.Mark("new7", 0, NameKeySet::kPresent | NameKeySet::kProduced);
    set.Mark("name7", NameKeySet::kPresent);
    EXPECT_EQ(set.Marks("new7"), 0);
    EXPECT_EQ(set.Marks("name7"), NameKeySet::kPresent);
}

// Keys of every length a name may have, and keys that are each other's beginnings, are
// told apart; a key asked about at the place found for it reads and takes its own marks.
TEST(NameKeySetTest, TellsKeysOfEveryLengthApart) {
    NameKeySet set;
    const std::size_t lengths[] = {0, 1, 2, 255, 256, 257, 765, 4000};
    for (std::size_t length : lengths) {
        set.Mark(std::string(length, 'k'), NameKeySet::kPresent);
    }
    for (std::size_t length : lengths) {
        SCOPED_TRACE(length);
        EXPECT_EQ(set.Marks(std::string(length, 'k')), NameKeySet::kPresent);
        EXPECT_EQ(set.Marks(std::string(length + 3, 'k')), 0);
    }
    const NameKeySet::Place place = set.Locate("kk");
    EXPECT_EQ(set.MarksAt(place), NameKeySet::kPresent);
    set.MarkAt(place, "kk", NameKeySet::kFreed, NameKeySet::kPresent);
    EXPECT_EQ(set.Marks("kk"), NameKeySet::kFreed);
    EXPECT_EQ(set.Marks("k"), NameKeySet::kPresent);
    const NameKeySet::Place absent = set.Locate("new");
    EXPECT_EQ(set.MarksAt(absent), 0);
    set.MarkAt(absent, "new", NameKeySet::kProduced);
    EXPECT_EQ(set.Marks("new"), NameKeySet::kProduced);
}

}  // namespace
}  // namespace morvane::test
