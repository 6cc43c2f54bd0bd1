// The program's state between sessions on Linux: where the settings file may go, and the
// journals of runs, each written record by record with every record on the disk before
// the next step, and locked while it is used.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "FileDescriptor.h"
#include "PosixFileSystem.h"

namespace morvane {
namespace {

// A journal held open, with its lock (flock, which goes with the descriptor and with the
// process) while the object lives.
class PosixJournalFile : public IJournalFile {
  public:
    // folder, where open, is the folder of a journal just made, whose entry for it goes
    // to the disk with the first flush.
    explicit PosixJournalFile(FileDescriptor fd, FileDescriptor folder = FileDescriptor())
        : m_fd(std::move(fd)), m_newIn(std::move(folder)) {}

    std::error_code Append(std::string_view data) override {
        return WriteAll(m_fd.Get(), data) ? std::error_code() : Errno(errno);
    }

    // The file first, then the folder's entry for a new one: on a journalling file system
    // the file's flush has taken the entry with it, and the folder's then waits for
    // nothing, where the other way round each would wait for the disk.
    std::error_code Flush() override {
        if (fdatasync(m_fd.Get()) != 0) {
            return Errno(errno);
        }
        if (m_newIn.IsOpen()) {
            if (fsync(m_newIn.Get()) != 0) {
                return Errno(errno);
            }
            if (const int closed = m_newIn.Close(); closed != 0) {
                return Errno(closed);
            }
        }
        return {};
    }

    // The flush runs on a thread of its own while the caller goes on: a run writes the
    // next batch of records, or renames the files of the last, meanwhile. Appends made in
    // the meantime go to the file as ever; the kernel orders them with the flush.
    std::error_code StartFlush() override {
        m_flushed = {};
        try {
            m_flusher = std::thread([this] { m_flushed = Flush(); });
        } catch (const std::system_error&) {
            return Flush();
        }
        return {};
    }

    std::error_code FinishFlush() override {
        if (m_flusher.joinable()) {
            m_flusher.join();
        }
        return m_flushed;
    }

    Result<std::string> Read(std::size_t maxBytes) override {
        return ReadUpTo(m_fd.Get(), maxBytes);
    }

    ~PosixJournalFile() override {
        if (m_flusher.joinable()) {
            m_flusher.join();
        }
    }

  private:
    FileDescriptor m_fd;
    FileDescriptor m_newIn;
    std::thread m_flusher;
    std::error_code m_flushed;  // written by the flusher, read once it has been joined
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
// 4. The folder held, so that its entry for the file goes to the disk with the file's first
//    flush: the first record is not lost with the name that leads to it.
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
    if (!dir.IsOpen()) {
        return Errno(errno);
    }
    return std::unique_ptr<IJournalFile>(
        std::make_unique<PosixJournalFile>(std::move(fd), std::move(dir)));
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
