// The program's own small files on Linux (the list's order beside the settings file):
// read only from a regular file, opened without blocking and without following a link;
// written whole through a temporary file that takes the name, so a link or a FIFO left in
// the file's place is never written through.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileDescriptor.h"
#include "PosixFileSystem.h"

namespace morvane {

Result<std::string> PosixFileSystem::ReadOwnFile(const std::string& path, std::size_t maxBytes) {
    FileDescriptor fd(
        open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        return Errno(errno);
    }
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0) {
        return Errno(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return ReadUpTo(fd.Get(), maxBytes);
}

// 1. Whatever stands in the file's place must be a regular file, or nothing.
// 2. The content goes into a new temporary file beside it (for the user alone) and onto
//    the disk.
// 3. The temporary file takes the name: a reader sees the old content or the new.
std::error_code PosixFileSystem::WriteOwnFile(const std::string& path, std::string_view content) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            return std::make_error_code(std::errc::invalid_argument);
        }
    } else if (errno != ENOENT) {
        return Errno(errno);
    }
    std::string temporary = JoinPath(FolderOf(path), "." + std::string(NameOf(path)) + ".XXXXXX");
    FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.IsOpen()) {
        return Errno(errno);
    }
    std::error_code error;
    if (!WriteAll(fd.Get(), content) || fsync(fd.Get()) != 0) {
        error = Errno(errno);
    }
    if (const int closed = fd.Close(); !error && closed != 0) {
        error = Errno(closed);
    }
    if (!error && rename(temporary.c_str(), path.c_str()) != 0) {
        error = Errno(errno);
    }
    if (error) {
        unlink(temporary.c_str());
    }
    return error;
}

}  // namespace morvane
