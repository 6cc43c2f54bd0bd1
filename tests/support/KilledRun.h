// A program killed in the middle of a run, as a crash or a power cut leaves it: the run
// is made in a forked child whose Nth rename call raises SIGKILL, and the parent looks at
// what the child left on disk. Forked children and signals are Linux's.
#pragma once

#ifndef _WIN32
#include <functional>

#include "MainWindowFixture.h"

namespace morvane::test {

// Runs body in a child process, which must die of SIGKILL on its way; anything else (a
// normal exit, another signal) fails the calling test.
void RunUntilKilled(const std::function<void()>& body);

// The kernel's no-replace rename, with the process killed at the rename call numbered
// killAt (from 1) before that call is made. Each call of this function counts anew.
TestFileSystem::RenameCall KillAtRename(int killAt);

}  // namespace morvane::test
#endif
