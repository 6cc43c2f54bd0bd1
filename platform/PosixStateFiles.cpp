// The program's state between sessions on Linux: where the settings file may go, the
// XDG state folder, files written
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
        return {};
    }

    std::error_code Flush() override {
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

bool PosixFileSystem::CanCreateFileIn(const std::string& folder) {
    return Access(folder, AccessMode::ReadWrite);
}

std::string PosixFileSystem::UserSettingsFolder() {
    return UserConfigFolder(*this);
}

std::string PosixFileSystem::StateFolder() {
    const std::optional<std::string> stateHome = EnvironmentVariable("XDG_STATE_HOME");
    if (stateHome && IsAbsolute(stateHome->c_str())) {
        return JoinPath(*stateHome, "morvane");
    }
    const std::optional<std::string> home = EnvironmentVariable("HOME");
    if (home && IsAbsolute(home->c_str())) {
        return JoinPath(JoinPath(JoinPath(*home, ".local"), "state"), "morvane");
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
    if (path.empty()) {
        error = Errno(ENOENT);
        return nullptr;
    }
    if (std::error_code made = MakeFolders(folder)) {
        error = made;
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

}  // namespace morvane
