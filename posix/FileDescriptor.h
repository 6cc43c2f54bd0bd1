// Owners of what the POSIX layer opens: a descriptor is closed, a directory stream
// ended, whatever path a function leaves by.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace morvane {

class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Hands the descriptor over to a new owner (fdopendir, for instance).
    int Release() { return std::exchange(m_fd, -1); }
    // Closes now, for callers that must know whether the close succeeded (a written
    // file's last data may fail only here): 0 or the errno.
    int Close() {
        if (m_fd < 0) {
            return 0;
        }
        const int result = close(std::exchange(m_fd, -1));
        return result == 0 ? 0 : errno;
    }

  private:
    void Reset() {
        if (m_fd >= 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    int m_fd = -1;
};

class DirectoryStream {
  public:
    explicit DirectoryStream(DIR* dir) : m_dir(dir) {}
    ~DirectoryStream() {
        if (m_dir != nullptr) {
            closedir(m_dir);
        }
    }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    DIR* Get() const { return m_dir; }

  private:
    DIR* m_dir;
};

}  // namespace morvane
