// The program's state between sessions on Linux: the XDG state folder, files written
// record by record with each record on the disk before the next step, and whole reads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/FileDescriptor.h"
#include "platform/PosixFileSystem.h"
#include "platform/UserConfigFolder.h"

namespace morvane {
namespace {

std::error_code Errno(int error) {
    return {error, std::generic_category()};
}

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

class PosixAppendFile : public IAppendFile {
  public:
    explicit PosixAppendFile(FileDescriptor fd) : m_fd(std::move(fd)) {}

    std::error_code Append(std::string_view data) override {
        while (!data.empty()) {
            const ssize_t written = write(m_fd.Get(), data.data(), data.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return Errno(errno);
            }
            data.remove_prefix(static_cast<std::size_t>(written));
        }
        return fdatasync(m_fd.Get()) == 0 ? std::error_code() : Errno(errno);
    }

    std::error_code Close() override {
        const int error = m_fd.Close();
        return error == 0 ? std::error_code() : Errno(error);
    }

  private:
    FileDescriptor m_fd;
};

}  // namespace

std::string PosixFileSystem::StateFolder() {
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    if (IsAbsolute(stateHome)) {
        return JoinPath(stateHome, "morvane");
    }
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) {
        return JoinPath(JoinPath(JoinPath(home, ".local"), "state"), "morvane");
    }
    return {};
}

// 1. The folders, for the owner alone.
// 2. The file, emptied, never through a link someone else left in its place.
// 3. The folder's own entry for the file on the disk, so the first record is not lost
//    with the name that leads to it.
std::unique_ptr<IAppendFile> PosixFileSystem::CreateAppendFile(const std::string& path,
                                                               std::error_code& error) {
    error.clear();
    const std::string folder(FolderOf(path));
    if (path.empty() || !MakeFolders(folder)) {
        error = Errno(path.empty() ? ENOENT : errno == 0 ? ENOTDIR : errno);
        return nullptr;
    }
    FileDescriptor fd(
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.IsOpen()) {
        error = Errno(errno);
        return nullptr;
    }
    FileDescriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen() || fsync(dir.Get()) != 0) {
        error = Errno(errno);
        return nullptr;
    }
    if (const int closed = dir.Close(); closed != 0) {
        error = Errno(closed);
        return nullptr;
    }
    return std::make_unique<PosixAppendFile>(std::move(fd));
}

ReadLineResult PosixFileSystem::ReadFileWhole(const std::string& path, std::string& content) {
    content.clear();
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        return ReadLineResult::OpenFailed;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            content.clear();
            return ReadLineResult::ReadFailed;
        }
        if (got == 0) {
            return ReadLineResult::Ok;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace morvane
