// Running a test body as an ordinary user. Root passes every permission check, so a
// test of what permissions decide proves nothing when the suite runs as root: such a
// test runs its body again in a child process that has dropped to an unprivileged user
// and group. Failures inside the child are reported in the calling test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace morvane::test {

#ifndef _WIN32

struct OrdinaryUser {
    uid_t uid;
    gid_t gid;
};

bool RunningAsRoot();
// The user and group a test drops to when run as root: "nobody" and its group.
OrdinaryUser UnprivilegedUser();

// Runs body in a child process, after setup (which may change what is the child's
// alone: its user, its environment, its umask). Failed expectations in body become
// failures of the calling test; a child that crashes or exits early is a failure too.
void RunInChildProcess(const std::function<void()>& setup, const std::function<void()>& body);

// Runs body in a child process as UnprivilegedUser() when the suite runs as root, or as
// the current user otherwise. The folders given (and everything in them) are handed to
// that user first. Failed expectations in body become failures of the calling test; a
// child that crashes or exits early is a failure too.
void RunAsOrdinaryUser(const std::vector<std::string>& ownFolders,
                       const std::function<void()>& body);
#endif

// Runs body as the current user, then, when that is root, once more as an ordinary user
// (after prepare, which gives body a fresh start). Every failure names the user. On
// Windows, where no user writes past the read-only attribute, body runs once.
void RunAsEachUser(
    const std::function<void()>& body, const std::vector<std::string>& ownFolders = {},
    const std::function<void()>& prepare = [] {});

}  // namespace morvane::test
