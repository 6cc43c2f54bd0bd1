// What the list's order reads of a folder's entries on Windows: each entry's size and
// last-write time, and a regular file's first bytes. The held folder cannot be moved or
// removed meanwhile, so its path still names it.
#include <algorithm>

#include "Win32Folder.h"

namespace morvane {
namespace {

// 100-nanosecond intervals from 1601 to 1970.
constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;

// Turns a FILETIME into whole seconds since 1970 and the nanoseconds after them, and joins the two
// halves of the size.
FileStamp StampOf(DWORD sizeHigh, DWORD sizeLow, const FILETIME& written) {
    const std::int64_t ticks =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(written.dwHighDateTime) << 32) |
                                  written.dwLowDateTime) -
        kUnixEpochIn100ns;
    std::int64_t seconds = ticks / 10000000;
    std::int64_t rest = ticks % 10000000;
    // Division rounds toward zero, so a time before 1970 is moved down a second to keep the
    // fraction from 0 to 999999900. For -1 tick, seconds 0 and rest -1 become -1 and 9999999.
    if (rest < 0) {
        rest += 10000000;
        --seconds;
    }
    return FileStamp{
        static_cast<std::int64_t>((static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow), seconds,
        static_cast<std::int32_t>(rest * 100)};
}

// Owns the open handle. The stamp is the one taken at opening and does not follow later writes,
// which the sharing mode allows.
class Win32ReadableFile : public IReadableFile {
  public:
    Win32ReadableFile(win32::Handle file, const FileStamp& stamp)
        : m_file(std::move(file)), m_stamp(stamp) {}

    const FileStamp& Stamp() const override { return m_stamp; }

    // What came before a read error is given; an error before any byte is the error.
    Result<std::size_t> ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
        std::size_t done = 0;
        while (done < size) {
            OVERLAPPED at{};
            // The position travels in the OVERLAPPED, split into two halves, so a read does not
            // depend on where the last one ended.
            const std::uint64_t from = offset + done;
            at.Offset = static_cast<DWORD>(from);
            at.OffsetHigh = static_cast<DWORD>(from >> 32);
            DWORD got = 0;
            // At most 1 MiB is asked for at once, so the cast to DWORD cannot cut the size short.
            // A request for 2.5 MiB takes two full chunks and one of 524288 bytes.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 20));
            if (!ReadFile(m_file.Get(), into + done, chunk, &got, &at)) {
                // A read with an OVERLAPPED that starts at or past the end fails with
                // ERROR_HANDLE_EOF. That is no error here: the caller gets 0 bytes, or what was
                // read so far.
                if (done == 0 && GetLastError() != ERROR_HANDLE_EOF) {
                    return win32::LastError();
                }
                break;
            }
            if (got == 0) {
                break;
            }
            done += got;
        }
        return done;
    }

  private:
    win32::Handle m_file;
    FileStamp m_stamp;
};

}  // namespace

Result<FileStamp> Win32Folder::Stamp(const std::string& name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The name is checked before it is joined to the folder's path, so a separator or ".." cannot
    // lead out of the folder.
    if (!IsPlainName(name)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    if (!GetFileAttributesExW(PathOf(name).c_str(), GetFileExInfoStandard, &data)) {
        return win32::LastError();
    }
    return StampOf(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

Result<std::unique_ptr<IReadableFile>> Win32Folder::OpenForReading(const std::string& name) {
    if (!IsPlainName(name)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    win32::Handle file(CreateFileW(PathOf(name).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.IsOpen()) {
        return win32::LastError();
    }
    // The checks are made on the open handle, so they hold for the very file that will be read,
    // whatever happens to its name.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.Get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    // Taken from the same handle, so size and time belong to the file handed out.
    const FileStamp stamp = StampOf(info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime);
    return std::unique_ptr<IReadableFile>(
        std::make_unique<Win32ReadableFile>(std::move(file), stamp));
}

}  // namespace morvane
