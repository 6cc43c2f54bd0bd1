// What the list's order reads of a folder's entries on Linux: each entry's size and
// modified time, and a regular file's first bytes, all relative to the held folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileDescriptor.h"
#include "PosixFolder.h"

namespace morvane {
namespace {

FileStamp StampOf(const struct stat& st) {
    return FileStamp{static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec),
                     static_cast<std::int32_t>(st.st_mtim.tv_nsec)};
}

bool IsSingleName(const std::string& name) {
    return !name.empty() && !HoldsNulOrSlash(name);
}

class PosixReadableFile : public IReadableFile {
  public:
    PosixReadableFile(FileDescriptor fd, const FileStamp& stamp)
        : m_fd(std::move(fd)), m_stamp(stamp) {}

    const FileStamp& Stamp() const override { return m_stamp; }

    // What came before a read error is given; an error before any byte is the error.
    Result<std::size_t> ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got =
                pread(m_fd.Get(), into + done, size - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && done == 0) {
                return std::error_code(errno, std::generic_category());
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

  private:
    FileDescriptor m_fd;
    FileStamp m_stamp;
};

}  // namespace

Result<FileStamp> PosixFolder::Stamp(const std::string& name) {
    struct stat st {};
    if (!IsSingleName(name)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    // A link counts as what it points to; one whose target is missing, as itself.
    if (fstatat(m_dir.Get(), name.c_str(), &st, 0) != 0 &&
        (errno != ENOENT || fstatat(m_dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)) {
        return std::error_code(errno, std::generic_category());
    }
    return StampOf(st);
}

// Non-blocking, so a FIFO in the folder is not waited on; its type then refuses it.
Result<std::unique_ptr<IReadableFile>> PosixFolder::OpenForReading(const std::string& name) {
    if (!IsSingleName(name)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    FileDescriptor fd(
        openat(m_dir.Get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd.IsOpen() || fstat(fd.Get(), &st) != 0) {
        return std::error_code(errno, std::generic_category());
    }
    if (!S_ISREG(st.st_mode)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return std::unique_ptr<IReadableFile>(
        std::make_unique<PosixReadableFile>(std::move(fd), StampOf(st)));
}

}  // namespace morvane
