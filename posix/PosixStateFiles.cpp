// The program's state between sessions on Linux: where the settings file may go, and the
// journals of runs, each written record by record with every record on the disk before
// the next step, and locked while it is used.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileDescriptor.h"
#include "PosixFileSystem.h"

namespace morvane {
namespace {

// A journal held open, with its lock (flock, which goes with the descriptor and with the
// process) while the object lives.
class PosixJournalFile : public IJournalFile {
  public:
    explicit PosixJournalFile(FileDescriptor fd) : m_fd(std::move(fd)) {}

    std::error_code Append(std::string_view data) override {
        return WriteAll(m_fd.Get(), data) ? std::error_code() : Errno(errno);
    }

    std::error_code Flush() override {
        return fdatasync(m_fd.Get()) == 0 ? std::error_code() : Errno(errno);
    }

    Result<std::string> Read(std::size_t maxBytes) override {
        return ReadUpTo(m_fd.Get(), maxBytes);
    }

  private:
    FileDescriptor m_fd;
};

std::error_code TakeLock(int fd) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        return errno == EWOULDBLOCK
                   ? std::make_error_code(std::errc::resource_unavailable_try_again)
                   : Errno(errno);
    }
    return {};
}

}  // namespace

bool PosixFileSystem::CanCreateFileIn(const std::string& folder) {
    return CanAccess(folder, AccessMode::ReadWrite);
}

// 1. The folders, for the owner alone.
// 2. The file, new: O_EXCL never opens what is there, a link or a pipe included, and
//    O_NONBLOCK keeps the open from waiting whatever happens.
// 3. Its lock, which nobody else can hold on a file this new.
// 4. The folder's own entry for the file on the disk, so the first record is not lost
//    with the name that leads to it.
Result<std::unique_ptr<IJournalFile>> PosixFileSystem::CreateJournalFile(const std::string& path) {
    const std::string folder(FolderOf(path));
    if (path.empty()) {
        return Errno(ENOENT);
    }
    if (std::error_code made = MakeFolders(folder)) {
        return made;
    }
    FileDescriptor fd(
        open(path.c_str(),
             O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!fd.IsOpen()) {
        return Errno(errno);
    }
    if (std::error_code locked = TakeLock(fd.Get())) {
        return locked;
    }
    FileDescriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen() || fsync(dir.Get()) != 0) {
        return Errno(errno);
    }
    if (const int closed = dir.Close(); closed != 0) {
        return Errno(closed);
    }
    return std::unique_ptr<IJournalFile>(std::make_unique<PosixJournalFile>(std::move(fd)));
}

// A pipe opens at once with O_NONBLOCK and is then refused; a link is never followed.
Result<std::unique_ptr<IJournalFile>> PosixFileSystem::OpenJournalFile(const std::string& path,
                                                                       JournalLock lock) {
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        return Errno(errno);
    }
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0) {
        return Errno(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return Errno(EINVAL);
    }
    if (lock == JournalLock::Take) {
        if (std::error_code locked = TakeLock(fd.Get())) {
            return locked;
        }
    }
    return std::unique_ptr<IJournalFile>(std::make_unique<PosixJournalFile>(std::move(fd)));
}

}  // namespace morvane
