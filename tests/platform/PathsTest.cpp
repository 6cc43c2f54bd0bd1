#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"

namespace morvane {
namespace {

TEST(PathsTest, JoinPathNeverDoublesTheSeparator) {
    struct Case {
        std::string folder, name, joined;
    };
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

}  // namespace
}  // namespace morvane
