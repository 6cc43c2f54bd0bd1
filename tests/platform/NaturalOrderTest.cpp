// The natural order as a table of pairs, each first before second; and sorting a folder's
// worth of names gives the same order as the pairs, on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "NaturalOrder.h"

namespace morvane::test {
namespace {

struct Pair {
    const char* group;
    std::string first;
    std::string second;
};

const Pair kPairs[] = {
    {"digit runs by value", "a2", "a10"},
    {"digit runs by value", "a10", "a100"},
    {"digit runs by value", "scan9.tif", "scan10.tif"},
    {"digit runs by value", "x1y2", "x1y10"},
    {"digit runs by value", "2", "10"},
    {"digit runs by value", "v1.9", "v1.10"},
    {"digit runs by value", "file99999999999999999999", "file100000000000000000000"},
    {"full-width digits", "写真２", "写真10"},
    {"full-width digits", "写真９", "写真１０"},
    {"full-width digits", "a1", "a２"},
    {"full-width digits", "a１０", "a11"},
    {"full-width digits, a tie broken", "a1", "a１"},
    {"leading zeros, a tie broken", "a01", "a1"},
    {"leading zeros, a tie broken", "a001", "a01"},
    {"leading zeros", "a01", "a2"},
    {"leading zeros", "a0", "a00"},
    {"letters without case", "apple", "Banana"},
    {"letters without case", "B", "c"},
    {"letters without case, a tie broken", "A.txt", "a.txt"},
    {"letters without case", "Ábc", "ábd"},
    {"letters without case", "Ωmega", "ωmegb"},
    {"full-width letters", "ＡＢＣ", "abd"},
    {"full-width letters", "abc", "ＡＢＤ"},
    {"full-width letters, a tie broken", "ABC", "ＡＢＣ"},
    {"half-width katakana", "サクラ", "ｻｸﾗ2"},
    {"half-width katakana", "ｶﾞ", "キ"},
    {"half-width katakana, a tie broken", "ガ", "ｶﾞ"},
    {"digits before letters", "a1", "aa"},
    {"digits after signs", "a-b", "a1"},
    {"a shorter name first", "a", "a1"},
    {"a shorter name first", "photo", "photo.jpg"},
    {"kanji after kana", "さくら", "桜"},
    {"not UTF-8 after UTF-8", "zzz", "\x80"},
    {"not UTF-8 after UTF-8", "桜", "a\xFF"},
    {"not UTF-8 by bytes", "a10\xFF", "a9\xFF"},
    {"not UTF-8 by bytes", "\xC0\xAF", "\xE3\x81"},
    {"not UTF-8: a surrogate", "zz", "\xED\xA0\x80"},
};

TEST(NaturalOrder, EachPairStandsInOrder) {
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(std::string(pair.group) + ": " + pair.first + " < " + pair.second);
        EXPECT_LT(CompareNatural(pair.first, pair.second), 0);
        EXPECT_GT(CompareNatural(pair.second, pair.first), 0);
        EXPECT_LT(NaturalSortKey(pair.first), NaturalSortKey(pair.second));
        EXPECT_EQ(CompareNatural(pair.first, pair.first), 0);
    }
}

// Sorting the names of the table, shuffled any way, gives one order, and in it every
// pair of the table stands as the table says.
TEST(NaturalOrder, SortingAFolderGivesTheSameTotalOrderOnEveryRun) {
    std::vector<std::string> names;
    for (const Pair& pair : kPairs) {
        for (const std::string& name : {pair.first, pair.second}) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    std::vector<std::string> firstSorted;
    std::mt19937 shuffle(20);
    for (int run = 0; run < 20; ++run) {
        std::shuffle(names.begin(), names.end(), shuffle);
        const std::vector<std::string_view> views(names.begin(), names.end());
        std::vector<std::string> sorted;
        for (const std::size_t index : NaturalOrderOf(views)) {
            sorted.push_back(names[index]);
        }
        ASSERT_EQ(sorted.size(), names.size());
        if (run == 0) {
            firstSorted = sorted;
        }
        EXPECT_EQ(sorted, firstSorted);
    }
    for (std::size_t i = 1; i < firstSorted.size(); ++i) {
        EXPECT_LT(CompareNatural(firstSorted[i - 1], firstSorted[i]), 0)
            << firstSorted[i - 1] << " / " << firstSorted[i];
    }
    for (const Pair& pair : kPairs) {
        const auto at = [&](const std::string& name) {
            return std::find(firstSorted.begin(), firstSorted.end(), name) - firstSorted.begin();
        };
        EXPECT_LT(at(pair.first), at(pair.second)) << pair.first << " / " << pair.second;
    }
}

// Names sharing long starts, as a camera's are, sorted on keys eight bytes at a time.
TEST(NaturalOrder, LongSharedStartsSortByTheirNumbers) {
    std::vector<std::string> names;
    for (int i = 1200; i >= 1; --i) {
        names.push_back("IMG_20240501_scan_" + std::to_string(i) + ".jpg");
    }
    names.push_back("IMG_20240501_scan_0007.jpg");
    const std::vector<std::string_view> views(names.begin(), names.end());
    const std::vector<std::size_t> order = NaturalOrderOf(views);
    EXPECT_EQ(names[order[0]], "IMG_20240501_scan_1.jpg");
    EXPECT_EQ(names[order[6]], "IMG_20240501_scan_0007.jpg");
    EXPECT_EQ(names[order[7]], "IMG_20240501_scan_7.jpg");
    EXPECT_EQ(names[order[1200]], "IMG_20240501_scan_1200.jpg");
}

// A number's length rides in the key before its digits, in one byte up to eight digits and
// in more beyond: each step in that length keeps a longer number the larger one.
TEST(NaturalOrder, NumbersOfEveryLengthStandByTheirValue) {
    const auto digits = [](std::size_t count, char digit) { return std::string(count, digit); };
    const Pair pairs[] = {
        {"eight digits, then nine", "a" + digits(8, '9'), "a1" + digits(8, '0')},
        {"nine digits, then ten", "a" + digits(9, '9') + "z", "a1" + digits(9, '0')},
        {"254 digits, then 255", "a" + digits(254, '9'), "a1" + digits(254, '0')},
        {"255 digits, then 256", "a" + digits(255, '9'), "a1" + digits(255, '0')},
        {"long runs of equal length", "a1" + digits(300, '0') + "b", "a2" + digits(300, '0')},
        {"leading zeros do not count", "a" + digits(12, '0') + "9", "a10"},
        {"full-width digits count alike", "a９９９９９９９９９", "a1" + digits(9, '0')},
        {"a long number before a letter", "a" + digits(20, '9'), "aa"},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.group);
        EXPECT_LT(CompareNatural(pair.first, pair.second), 0);
        EXPECT_GT(CompareNatural(pair.second, pair.first), 0);
    }
}

// The list puts its own entries in order where they stand: the same order as the
// positions give, for names that tie but for their bytes, share long starts, hold long
// numbers or are no UTF-8.
TEST(NaturalOrder, EntriesPutInOrderWhereTheyStandFollowThePositions) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        const std::string number = std::to_string(i * 7919 % 1000);
        names.push_back("IMG_" + number + ".JPG");
        names.push_back("img_" + std::string(i % 3, '0') + number + ".jpg");
        names.push_back("写真" + number + (i % 2 == 0 ? "" : "\xFF"));
        names.push_back("scan" + std::string(20, '1') + number);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::shuffle(names.begin(), names.end(), std::mt19937(7));

    const std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<std::string> byPositions;
    for (const std::size_t index : NaturalOrderOf(views)) {
        byPositions.push_back(names[index]);
    }
    std::vector<const std::string*> entries;
    for (const std::string& name : names) {
        entries.push_back(&name);
    }
    SortNaturally(entries, [](const std::string* name) -> const std::string& { return *name; });
    std::vector<std::string> whereTheyStand;
    for (const std::string* entry : entries) {
        whereTheyStand.push_back(*entry);
    }
    EXPECT_EQ(whereTheyStand, byPositions);
    EXPECT_TRUE(std::is_sorted(
        whereTheyStand.begin(), whereTheyStand.end(),
        [](const std::string& a, const std::string& b) { return CompareNatural(a, b) < 0; }));
    EXPECT_EQ(std::set<std::string>(whereTheyStand.begin(), whereTheyStand.end()).size(),
              names.size());
}

}  // namespace
}  // namespace morvane::test
