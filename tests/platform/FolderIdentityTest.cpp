// What a journal names a folder and its files by: identities that stay with a file through
// its renames and tell it from a new file under the same name, and the full path of the
// folder held, as the system resolves it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>

#include <cerrno>
#endif

#include "Platform.h"
#include "TempDir.h"
#include "UnopenedFolder.h"

namespace morvane::test {
namespace {

using Names = std::vector<std::string>;

// Either side an identity that may be unknown (a result or an optional).
template <class A, class B>
bool Same(const A& a, const B& b) {
    return a && b && SameFile(*a, *b);
}

TEST(FolderIdentityTest, AFolderIsKnownAgainUnderAnySpellingAndToldFromAnother) {
    TempDir dir;
    dir.MakeFolder("a/b");
    dir.MakeFolder("other");
    NativeFileSystem fs;
    const std::optional<FileIdentity> a = IfKnown(fs.OpenFolder(dir / "a")->Identity());
    ASSERT_TRUE(a.has_value());
    for (const std::string& spelling :
         {dir / "a", dir / Native("a/./"), dir / Native("a/b/.."), dir / Native("other/../a")}) {
        SCOPED_TRACE(spelling);
        const std::unique_ptr<IFolder> folder = FolderOrUnopened(fs.OpenFolder(spelling));
        EXPECT_TRUE(Same(folder->Identity(), a));
        EXPECT_EQ(folder->HeldPath(), dir / "a");
    }
    EXPECT_FALSE(Same(fs.OpenFolder(dir / "other")->Identity(), a));
    EXPECT_FALSE(Same(fs.OpenFolder(dir / Native("a/b"))->Identity(), a));
    EXPECT_FALSE(FolderOrUnopened(fs.OpenFolder(dir / "missing"))->Identity());
    EXPECT_EQ(FolderOrUnopened(fs.OpenFolder(dir / "missing"))->HeldPath().ValueOr(""), "");
}

TEST(FolderIdentityTest, AFileKeepsItsIdentityThroughRenamesAndANewFileHasAnother) {
    TempDir dir;
    dir.MakeFile("a.txt", "A");
    dir.MakeFile("b.txt", "B");
    NativeFileSystem fs;
    const std::unique_ptr<IFolder> folder = FolderOrUnopened(fs.OpenFolder(dir.Path()));
    const std::optional<FileIdentity> a = IfKnown(folder->IdentityOf("a.txt"));
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(Same(folder->IdentityOf("b.txt"), a));
    EXPECT_FALSE(folder->IdentityOf("missing.txt"));

    ASSERT_TRUE(folder->Rename("a.txt", "n1.txt"));
    EXPECT_TRUE(Same(folder->IdentityOf("n1.txt"), a));
    ASSERT_TRUE(folder->Rename("n1.txt", "N1.TXT"));
    EXPECT_TRUE(Same(folder->IdentityOf("N1.TXT"), a));
    // The same identity from another opening of the folder, as after a restart.
    EXPECT_TRUE(Same(fs.OpenFolder(dir.Path())->IdentityOf("N1.TXT"), a));

    // A new file under the old name, made after the first is gone, is another file, even
    // where the system gives it the first one's number again.
    if (HoldsHere(On::Linux)) {
        ASSERT_EQ(fs.DeleteFile(dir / "N1.TXT").value(), 0);
        dir.MakeFile("N1.TXT", "new");
        EXPECT_FALSE(Same(folder->IdentityOf("N1.TXT"), a));
    }
}

// A plan's look at a file tells its identity where the same look can (Linux's status
// read), so the run need not look again before it records the rename; and on a volume
// that says it keeps identities, the file has it still after a rename.
TEST(FolderIdentityTest, APlansLookAtAFileTellsItsIdentity) {
    TempDir dir;
    dir.MakeFile("a.txt", "A");
    NativeFileSystem fs;
    const std::unique_ptr<IFolder> folder = FolderOrUnopened(fs.OpenFolder(dir.Path()));
    const std::optional<FileIdentity> examined = folder->Examine("a.txt").identity;
    const std::optional<FileIdentity> a = IfKnown(folder->IdentityOf("a.txt"));
    if (HoldsHere(On::Linux)) {
        EXPECT_TRUE(Same(examined, a));
    }
    EXPECT_TRUE(!examined || Same(examined, a));
    EXPECT_FALSE(folder->Examine("missing.txt").identity.has_value());
    if (folder->Volume().keepsIdentities) {
        ASSERT_TRUE(folder->Rename("a.txt", "n1.txt"));
        EXPECT_TRUE(Same(folder->IdentityOf("n1.txt"), a));
    }
}

#ifndef _WIN32

// The way the last resorts of a volume rename: a link and an unlink, a check and a plain
// rename. Both keep the file itself, and its identity.
class LinkOnlyFileSystem : public PosixFileSystem {
  public:
    explicit LinkOnlyFileSystem(bool links) : m_links(links) {}
    int RenameNoReplaceCall(int, const char*, const char*) override { return EINVAL; }
    int LinkCall(int dirFd, const char* oldName, const char* newName) override {
        return m_links ? PosixFileSystem::LinkCall(dirFd, oldName, newName) : EPERM;
    }

  private:
    bool m_links;
};

TEST(FolderIdentityTest, EveryWayOfRenamingKeepsTheIdentity) {
    for (bool links : {true, false}) {
        SCOPED_TRACE(links ? "link and unlink" : "check and rename");
        TempDir dir;
        dir.MakeFile("a.txt", "A");
        LinkOnlyFileSystem fs(links);
        const std::unique_ptr<IFolder> folder = FolderOrUnopened(fs.OpenFolder(dir.Path()));
        const std::optional<FileIdentity> a = IfKnown(folder->IdentityOf("a.txt"));
        ASSERT_TRUE(folder->Rename("a.txt", "b.txt"));
        EXPECT_TRUE(Same(folder->IdentityOf("b.txt"), a));
    }
}

// The path of the folder held is the one the system resolves: through links, with ".."
// taken after them, and from the working folder for a relative path.
TEST(FolderIdentityTest, TheHeldPathIsTheFolderTheSystemOpened) {
    TempDir dir;
    dir.MakeFolder("chosen");
    dir.MakeFolder("elsewhere/deep");
    dir.MakeFile("elsewhere/e.txt");
    ASSERT_EQ(symlink((dir / "elsewhere/deep").c_str(), (dir / "chosen/lnk").c_str()), 0);
    PosixFileSystem fs;
    EXPECT_EQ(fs.OpenFolder(dir / "chosen/lnk")->HeldPath(), dir / "elsewhere/deep");
    EXPECT_EQ(fs.OpenFolder(dir / "chosen/lnk/..")->HeldPath(), dir / "elsewhere");
    EXPECT_EQ(fs.OpenFolder("/")->HeldPath(), "/");

    const std::string working = fs.OpenFolder(".")->HeldPath().ValueOr("");
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    const std::string relative = fs.OpenFolder("chosen/lnk/..")->HeldPath().ValueOr("");
    ASSERT_EQ(chdir(working.c_str()), 0);
    EXPECT_EQ(relative, dir / "elsewhere");

    // A link is an entry of its own, not the folder it leads to.
    const std::unique_ptr<IFolder> chosen = FolderOrUnopened(fs.OpenFolder(dir / "chosen"));
    EXPECT_FALSE(
        Same(chosen->IdentityOf("lnk"), fs.OpenFolder(dir / "elsewhere/deep")->Identity()));

    // A folder removed while it is held has no path.
    dir.MakeFolder("gone");
    const std::unique_ptr<IFolder> gone = FolderOrUnopened(fs.OpenFolder(dir / "gone"));
    ASSERT_EQ(rmdir((dir / "gone").c_str()), 0);
    EXPECT_EQ(gone->HeldPath().ValueOr(""), "");
}

#endif

}  // namespace
}  // namespace morvane::test
