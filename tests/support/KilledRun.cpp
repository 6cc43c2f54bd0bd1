/*
 * Forks a run that must die of SIGKILL, and supplies the rename call that kills it.
 */
#include "KilledRun.h"

#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace morvane::test {

void RunUntilKilled(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        // Reached when body returns unkilled; the parent then fails the test.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run was not killed (status " << status << ")";
}

TestFileSystem::RenameCall KillAtRename(int killAt) {
    // Shared, so copies of the returned function count together.
    auto renames = std::make_shared<int>(0);
    return [renames, killAt](int dirFd, const char* oldName, const char* newName) {
        // With killAt 3, two renames are made and the third is not.
        if (++*renames == killAt) {
            raise(SIGKILL);
        }
        return renameat2(dirFd, oldName, dirFd, newName, RENAME_NOREPLACE) == 0 ? 0 : errno;
    };
}

}  // namespace morvane::test
#endif
