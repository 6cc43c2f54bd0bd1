/*
 * Runs a test body in a forked child and carries its failures back to the calling test.
 * RunAsEachUser first runs the body in place and, for root, goes on to RunAsOrdinaryUser, which
 * hands the folders over while still root and lets the child drop its ids before the body.
 * Failures recorded in the child's copy of memory would be lost to the parent, so the child
 * collects them in an array and writes them to a pipe as text. The parent reads the pipe to its
 * end, reaps the child and raises each failure again at its own file and line.
 */
#include "OrdinaryUser.h"

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace morvane::test {
namespace {

// One failure travels through the pipe as "file\nline\nmessage\0".
void SendFailures(int fd, const testing::TestPartResultArray& results) {
    std::string report;
    for (int i = 0; i < results.size(); ++i) {
        const testing::TestPartResult& result = results.GetTestPartResult(i);
        if (!result.failed()) {
            continue;
        }
        report += result.file_name() ? result.file_name() : "";
        report += '\n';
        report += std::to_string(result.line_number());
        report += '\n';
        report += result.message();
        report += '\0';
    }
    // A pipe may take only part of a long report, so each round goes on from what was sent. An
    // interrupted write is tried again; on another error the rest is dropped.
    for (std::size_t sent = 0; sent < report.size();) {
        ssize_t written = write(fd, report.data() + sent, report.size() - sent);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(written);
    }
}

std::string ReceiveAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

void ReportFailures(const std::string& report) {
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\0', start);
        std::string failure = report.substr(start, end - start);
        start = end == std::string::npos ? report.size() : end + 1;
        std::size_t fileEnd = failure.find('\n');
        std::size_t lineEnd = failure.find('\n', fileEnd + 1);
        std::string file = failure.substr(0, fileEnd);
        int line = std::atoi(failure.substr(fileEnd + 1, lineEnd - fileEnd - 1).c_str());
        ADD_FAILURE_AT(file.c_str(), line) << failure.substr(lineEnd + 1);
    }
}

// The ids reach HandOver through globals because nftw passes its callback no argument of the
// caller's. They must be set before the walk starts.
uid_t g_owner;
gid_t g_group;

int HandOver(const char* path, const struct stat*, int, struct FTW*) {
    // lchown changes a symbolic link itself, not what it points to. A nonzero return stops the
    // walk and becomes nftw's result.
    return lchown(path, g_owner, g_group) == 0 ? 0 : -1;
}

// The child's own steps: setup, then body with its failures captured. Nothing of the
// parent's state is torn down: the child ends with _exit.
[[noreturn]] void RunChild(int reportFd, const std::function<void()>& setup,
                           const std::function<void()>& body) {
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        setup();
        // A failed ASSERT only returns from setup, so its outcome is read from the results. After
        // a fatal failure body is skipped: had DropTo failed, it might still run as root.
        bool setUp = true;
        for (int i = 0; i < results.size(); ++i) {
            setUp = setUp && !results.GetTestPartResult(i).fatally_failed();
        }
        // An exception must not carry the child on into the parent's next tests.
        try {
            if (setUp) {
                body();
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << "exception in the child process: " << error.what();
        } catch (...) {
            ADD_FAILURE() << "exception in the child process";
        }
    }
    SendFailures(reportFd, results);
    close(reportFd);
    // The status is 0 even when expectations failed, since those travel through the pipe. Any
    // other ending therefore tells the parent that the child did not get this far.
    _exit(0);
}

// Drops to user for good: the saved ids too, so nothing can regain root.
void DropTo(const OrdinaryUser& user) {
    // Groups go before the user id: once setresuid has given up root, the process may no longer
    // change its groups freely.
    ASSERT_EQ(setgroups(0, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(setresgid(user.gid, user.gid, user.gid), 0) << std::strerror(errno);
    ASSERT_EQ(setresuid(user.uid, user.uid, user.uid), 0) << std::strerror(errno);
    ASSERT_NE(setuid(0), 0) << "root regained";
}

}  // namespace

bool RunningAsRoot() {
    return geteuid() == 0;
}

OrdinaryUser UnprivilegedUser() {
    OrdinaryUser user{65534, 65534};
    if (const passwd* entry = getpwnam("nobody")) {
        user = {entry->pw_uid, entry->pw_gid};
    }
    return user;
}

void RunInChildProcess(const std::function<void()>& setup, const std::function<void()>& body) {
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    // Output still buffered here would be copied by fork and could then be printed by both
    // processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        close(pipeFds[0]);
        RunChild(pipeFds[1], setup, body);
    }
    // While the parent holds this write end open, ReceiveAll would never see the end of the pipe.
    close(pipeFds[1]);
    // Reading comes before waitpid: a child whose report is larger than the pipe holds blocks in
    // write until someone reads, and would never exit.
    const std::string report = ReceiveAll(pipeFds[0]);
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child process ended early (status " << status << ")";
    }
    ReportFailures(report);
}

void RunAsOrdinaryUser(const std::vector<std::string>& ownFolders,
                       const std::function<void()>& body) {
    if (!RunningAsRoot()) {
        RunInChildProcess([] {}, body);
        return;
    }
    const OrdinaryUser user = UnprivilegedUser();
    g_owner = user.uid;
    g_group = user.gid;
    for (const std::string& folder : ownFolders) {
        // FTW_PHYS does not follow symbolic links, so the walk stays inside the folder. At most 16
        // directories are held open at once.
        ASSERT_EQ(nftw(folder.c_str(), HandOver, 16, FTW_PHYS), 0) << folder;
    }
    RunInChildProcess([&user] { DropTo(user); }, body);
}

void RunAsEachUser(const std::function<void()>& body, const std::vector<std::string>& ownFolders,
                   const std::function<void()>& prepare) {
    {
        SCOPED_TRACE(RunningAsRoot() ? "as root" : "as the current user");
        body();
    }
    if (!RunningAsRoot()) {
        return;
    }
    SCOPED_TRACE("as an ordinary user");
    // Comes before the folders are handed over, so files that prepare makes in them change owner
    // too.
    prepare();
    RunAsOrdinaryUser(ownFolders, body);
}

}  // namespace morvane::test
