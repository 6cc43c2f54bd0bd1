// The journals of runs: each made new and locked, written record by record and read
// back whole; a journal held by one holder cannot be taken by another until it lets go or
// ends; what is no regular file is refused at once, never waited on.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OrdinaryUser.h"
#endif

#include "Platform.h"
#include "ResultParts.h"
#include "TempDir.h"

namespace morvane::test {
namespace {

std::string ReadAll(IJournalFile& file) {
    std::string content;
    EXPECT_FALSE(ReadInto(file.Read(1 << 20), content));
    return content;
}

TEST(StateFiles, AJournalIsMadeNewWithItsFoldersAndItsRecordsAreThereAtOnce) {
    TempDir dir;
    NativeFileSystem fs;
    const std::string path = dir / Native("state/morvane/run-1.journal");
    std::error_code error;
    auto file = Held(fs.CreateJournalFile(path), error);
    ASSERT_TRUE(file) << error.message();
    EXPECT_FALSE(file->Append("one\n"));
    EXPECT_FALSE(file->Flush());
    // Each record is in the file before the next step, without a close.
    std::string content;
    EXPECT_FALSE(ReadInto(fs.ReadFile(path), content));
    EXPECT_EQ(content, "one\n");
    EXPECT_FALSE(file->Append(std::string("two\0\n", 5)));
    EXPECT_EQ(ReadAll(*file), std::string("one\ntwo\0\n", 9));
    std::string head;
    EXPECT_FALSE(ReadInto(file->Read(2), head));
    EXPECT_EQ(head, "on");

    // A second journal of the same name is never made over the first.
    EXPECT_FALSE(Held(fs.CreateJournalFile(path), error));
    EXPECT_EQ(error, std::errc::file_exists);
    file.reset();
    EXPECT_FALSE(ReadInto(fs.ReadFile(path), content));
    EXPECT_EQ(content, std::string("one\ntwo\0\n", 9));
}

// The lock is the holder's: its run or undo. Another holder, in this process or another,
// is refused at once, and can take it once the first lets go.
TEST(StateFiles, AJournalInUseCannotBeTakenUntilItsHolderLetsGo) {
    TempDir dir;
    NativeFileSystem fs;
    const std::string path = dir / "run-1.journal";
    std::error_code error;
    auto writer = Held(fs.CreateJournalFile(path), error);
    ASSERT_TRUE(writer) << error.message();
    ASSERT_FALSE(writer->Append("record\n"));

    EXPECT_FALSE(Held(fs.OpenJournalFile(path, JournalLock::Take), error));
    EXPECT_EQ(error, std::errc::resource_unavailable_try_again);
    // Reading it without the lock shows what is written so far.
    auto reader = Held(fs.OpenJournalFile(path, JournalLock::Leave), error);
    ASSERT_TRUE(reader) << error.message();
    EXPECT_EQ(ReadAll(*reader), "record\n");
    reader.reset();

    writer.reset();
    auto undo = Held(fs.OpenJournalFile(path, JournalLock::Take), error);
    ASSERT_TRUE(undo) << error.message();
    EXPECT_EQ(ReadAll(*undo), "record\n");
    EXPECT_FALSE(Held(fs.OpenJournalFile(path, JournalLock::Take), error));
    EXPECT_EQ(error, std::errc::resource_unavailable_try_again);
    // The journal can be deleted while it is held, so nobody takes it in between.
    EXPECT_FALSE(fs.DeleteFile(path));
    undo.reset();
    EXPECT_FALSE(Held(fs.OpenJournalFile(path, JournalLock::Take), error));
    EXPECT_FALSE(dir.Exists("run-1.journal"));
}

TEST(StateFiles, FailuresAreReported) {
    TempDir dir;
    NativeFileSystem fs;
    dir.MakeFile("state", "a file where a folder should be");
    std::error_code error;
    EXPECT_FALSE(Held(fs.CreateJournalFile(dir / Native("state/morvane/run-1.journal")), error));
    EXPECT_TRUE(error);
    dir.MakeFolder("folder.journal");
    EXPECT_FALSE(Held(fs.OpenJournalFile(dir / "folder.journal", JournalLock::Leave), error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(Held(fs.OpenJournalFile(dir / "missing.journal", JournalLock::Take), error));
    EXPECT_TRUE(error);
    std::string content = "stale";
    EXPECT_TRUE(ReadInto(fs.ReadFile(dir / "missing"), content));
    EXPECT_TRUE(content.empty());
}

#ifndef _WIN32

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(StateFiles, AJournalIsTheOwnersAloneAndNeverWrittenThroughALink) {
    TempDir dir;
    PosixFileSystem fs;
    const std::string path = dir / "state/morvane/run-1.journal";
    std::error_code error;
    ASSERT_TRUE(Held(fs.CreateJournalFile(path), error)) << error.message();
    EXPECT_EQ(ModeOf(dir / "state"), 0700u);
    EXPECT_EQ(ModeOf(dir / "state/morvane"), 0700u);
    EXPECT_EQ(ModeOf(path), 0600u);

    dir.MakeFile("target", "keep");
    ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "link.journal").c_str()), 0);
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "dangling.journal").c_str()), 0);
    EXPECT_FALSE(Held(fs.CreateJournalFile(dir / "link.journal"), error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_FALSE(Held(fs.CreateJournalFile(dir / "dangling.journal"), error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_FALSE(dir.Exists("nowhere"));
    EXPECT_FALSE(Held(fs.OpenJournalFile(dir / "link.journal", JournalLock::Take), error));
    EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(dir.Read("target"), "keep");
}

// A child holds the lock while the parent tries; a child killed while it holds the lock
// lets it go with its death, so a run killed mid-way leaves a finished journal.
TEST(StateFiles, TheLockHoldsAcrossProcessesAndGoesWithAKilledHolder) {
    TempDir dir;
    PosixFileSystem fs;
    const std::string path = dir / "run-1.journal";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::error_code error;
        auto held = Held(fs.CreateJournalFile(path), error);
        const char state = held && !held->Append("rename\n") ? 'y' : 'n';
        (void)!write(ready[1], &state, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    ASSERT_EQ(state, 'y');
    std::error_code error;
    EXPECT_FALSE(Held(fs.OpenJournalFile(path, JournalLock::Take), error));
    EXPECT_EQ(error, std::errc::resource_unavailable_try_again);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto taken = Held(fs.OpenJournalFile(path, JournalLock::Take), error);
    ASSERT_TRUE(taken) << error.message();
    EXPECT_EQ(ReadAll(*taken), "rename\n");
}

// Pipes in the place of each state file: every call comes back at once with a refusal.
// Run in a child with an alarm, so that a call that waits fails the test instead of
// hanging it.
TEST(StateFiles, APipeInTheFilesPlaceIsRefusedWithoutWaiting) {
    TempDir dir;
    for (const char* name : {"run-1.journal", "Morvane.ini", "MORVANE.HLP"}) {
        ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
    }
    RunInChildProcess(
        [] { alarm(20); },
        [&dir] {
            PosixFileSystem fs;
            std::error_code error;
            EXPECT_FALSE(Held(fs.OpenJournalFile(dir / "run-1.journal", JournalLock::Take), error));
            EXPECT_EQ(error, std::errc::invalid_argument);
            EXPECT_FALSE(Held(fs.CreateJournalFile(dir / "run-1.journal"), error));
            EXPECT_EQ(error, std::errc::file_exists);
            std::string line;
            EXPECT_EQ(ReadLineInto(fs.ReadFirstLine(dir / "Morvane.ini", 500), line).status,
                      ReadLineStatus::OpenFailed);
            EXPECT_EQ(fs.WriteTextFile(dir / "Morvane.ini", "/data").status,
                      WriteFileStatus::CreateFailed);
            std::string content;
            EXPECT_EQ(ReadInto(fs.ReadFile(dir / "MORVANE.HLP"), content),
                      std::errc::invalid_argument);
            EXPECT_FALSE(fs.IsRegularFile(dir / "MORVANE.HLP"));
            EXPECT_TRUE(fs.IsRegularFile("/proc/self/exe"));
        });
    EXPECT_TRUE(S_ISFIFO([&] {
        struct stat st {};
        lstat((dir / "Morvane.ini").c_str(), &st);
        return st.st_mode;
    }()));
}

#endif

}  // namespace
}  // namespace morvane::test
