#include <gtest/gtest.h>

#include <string>

#include "FileSystem.h"

namespace morvane {
namespace {

TEST(PathsTest, JoinPathNeverDoublesTheSeparator) {
    struct Case {
        std::string folder, name, joined;
    };
    // Separators at the folder's end collapse into one, and "//" counts as the root. An empty
    // folder adds none, so "b" stays relative instead of becoming "/b".
    const Case cases[] = {
        {"/", "sub", "/sub"},  {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"},
        {"/a//", "b", "/a/b"}, {"//", "b", "/b"},   {"/a", "\xff\xfe.txt", "/a/\xff\xfe.txt"},
        {"", "b", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " + " + c.name);
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined);
    }
}

TEST(PathsTest, FolderAndNameSplitAtTheLastSeparator) {
    struct Case {
        std::string path, folder, name;
    };
    // The root is its own folder and has an empty name, so a loop climbing by FolderOf must stop
    // at "/". Repeated separators before the name go with the split: "/a//b" gives "/a" and "b".
    const Case cases[] = {
        {"/a/b", "/a", "b"},  {"/a", "/", "a"},
        {"/", "/", ""},       {"/a/b/c.txt", "/a/b", "c.txt"},
        {"/a//b", "/a", "b"}, {"//a", "/", "a"},
        {"name", "", "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(NameOf(c.path), c.name);
    }
}

TEST(PathsTest, StripTrailingSlashesKeepsTheRoot) {
    struct Case {
        std::string path, stripped;
    };
    // A path of separators alone keeps one, but an empty path stays empty and does not turn into
    // the root.
    const Case cases[] = {
        {"/", "/"}, {"///", "/"}, {"/a//", "/a"}, {"/a/b/", "/a/b"}, {"/a", "/a"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StripTrailingSlashes(c.path), c.stripped);
    }
}

TEST(PathsTest, NormalizeFolderRemovesDotsAndRepeatedSeparatorsLexically) {
    struct Case {
        std::string path, normal;
    };
    // At the root ".." has nowhere to go and is dropped, while a relative path keeps what it
    // cannot cancel: in "a/../../b" the first ".." removes "a" and the second stays, giving
    // "../b". A relative path that cancels out becomes ".", not an empty string.
    const Case cases[] = {
        {"/", "/"},
        {"/.", "/"},
        {"/..", "/"},
        {"/../..", "/"},
        {"/tmp/..", "/"},
        {"/tmp/../", "/"},
        {"//tmp//./x/", "/tmp/x"},
        {"/a/b/../c/.", "/a/c"},
        {"/a/b/../../..", "/"},
        {"/a/.../b", "/a/.../b"},
        {"/a/..b/c", "/a/..b/c"},
        {"dir/.", "dir"},
        {"dir/..", "."},
        {"./dir", "dir"},
        {"../dir", "../dir"},
        {"a/../../b", "../b"},
        {"/\xff\xfe/./\x83\x5c", "/\xff\xfe/\x83\x5c"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NormalizeFolder(c.path), c.normal);
    }
}

// FAT, exFAT and NTFS count a name's length in UTF-16 units: a kana or kanji is one unit
// of three bytes, a character beyond the first plane a pair of units.
// Every byte at every place of names up to three words long: only a NUL or a '/' counts,
// not the bytes a word-wide test could take for them ('/' + 0x80, 0x01, 0xFF, '.').
TEST(PathsTest, OnlyANulOrASlashAnywhereInANameCounts) {
    for (std::size_t length = 1; length <= 24; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string name(length, 'a');
                name[at] = static_cast<char>(byte);
                const bool expected = byte == 0 || byte == '/';
                ASSERT_EQ(HoldsNulOrSlash(name), expected)
                    << "length " << length << ", byte " << byte << " at " << at;
            }
        }
    }
    EXPECT_FALSE(HoldsNulOrSlash(""));
    EXPECT_FALSE(HoldsNulOrSlash(std::string(255, '\xAF')));
    EXPECT_TRUE(HoldsNulOrSlash(std::string(254, '\x01') + '/'));
}

// FAT, exFAT and NTFS count a name's length in UTF-16 units: a kana or kanji is one unit
// of three bytes, a character beyond the first plane a pair of units.
TEST(PathsTest, NameLengthCountsWhatTheVolumeCounts) {
    struct Case {
        std::string name;
        std::size_t bytes, units;
    };
    // For 写真.jpg the bytes are 3 + 3 + 4 = 10 and the units 1 + 1 + 4 = 6.
    const Case cases[] = {
        {"photo.jpg", 9, 9},
        {"\xe5\x86\x99\xe7\x9c\x9f.jpg", 10, 6},  // 写真.jpg
        {"\xc3\xa9", 2, 1},                       // é
        {"\xef\xbe\x8c", 3, 1},                   // a half-width katakana
        {"\xf0\x9f\x98\x80.jpg", 8, 6},           // an emoji: a surrogate pair
        {"\xff\xfe.txt", 6, 6},                   // not UTF-8: a unit per byte
        {"\xe5\x86", 2, 2},                       // a character cut short
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameLength(c.name, NameUnits::Bytes), c.bytes);
        EXPECT_EQ(NameLength(c.name, NameUnits::Utf16), c.units);
    }
}

}  // namespace
}  // namespace morvane
