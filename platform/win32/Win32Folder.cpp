#include "platform/win32/Win32Folder.h"

namespace morvane {
namespace {

constexpr DWORD kKnownAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                   FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                   FILE_ATTRIBUTE_ARCHIVE;

// A new name must stay a single entry of the folder: no separator, no drive or stream
// colon, no wildcard, not the folder itself or its parent, and no NUL, where the system
// would end the name short.
using win32::Wide;

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("\\/:*?\0", 6)) == std::string::npos;
}

// Two spellings of one name, as the system compares names.
bool SameNameButCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::uint32_t KnownAttributes(DWORD attributes) {
    return attributes == INVALID_FILE_ATTRIBUTES ? kInvalidAttributes
                                                 : attributes & kKnownAttributes;
}

// As _waccess: any existing entry may be read; writing needs the read-only bit clear.
bool AccessAllowed(DWORD attributes, AccessMode mode) {
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    switch (mode) {
        case AccessMode::Exists:
        case AccessMode::Read:
            return true;
        case AccessMode::ReadWrite:
            return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    }
    return false;
}

Win32Folder::Win32Folder(const std::string& path)
    : m_path(path),
      m_handle(CreateFileW(win32::WidePath(path).c_str(), FILE_LIST_DIRECTORY,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!m_handle.IsOpen()) {
        m_openError = win32::LastError();
    } else if (!GetFileInformationByHandle(m_handle.Get(), &info) ||
               (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // Backup semantics open a file as well; a file is no folder.
        m_openError = std::make_error_code(std::errc::not_a_directory);
    }
}

std::wstring Win32Folder::PathOf(const std::string& name) const {
    return win32::WidePath(WindowsPathRules().Join(m_path, name));
}

std::vector<FoundEntry> Win32Folder::Enumerate(std::string_view mask) {
    std::vector<FoundEntry> entries;
    // A mask names entries of this folder; with a separator the system would list another.
    if (m_openError || mask.find_first_of("\\/") != std::string_view::npos) {
        return entries;
    }
    // To the system "." and ".." name folders, whose own names it would give.
    if (mask == "." || mask == "..") {
        for (FoundEntry& entry : Enumerate("*")) {
            if (entry.name == mask) {
                entries.push_back(std::move(entry));
            }
        }
        return entries;
    }
    WIN32_FIND_DATAW found{};
    win32::FindHandle find(FindFirstFileExW(
        win32::WidePath(WindowsPathRules().Join(m_path, mask)).c_str(), FindExInfoBasic, &found,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find.IsOpen()) {
        return entries;
    }
    do {
        // The system's wildcards also match the short 8.3 names, so "*.htm" would list
        // page.html and "*.jpg" photo.jpg~: only a long name that matches by the
        // program's own rules is listed, so a run never touches what was not asked for.
        std::string name = win32::Narrow(found.cFileName);
        if (!MatchWildcard(mask, name)) {
            continue;
        }
        const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries.push_back(
            {std::move(name), folder ? FoundEntry::Type::Directory : FoundEntry::Type::Other});
    } while (FindNextFileW(find.Get(), &found));
    return entries;
}

bool Win32Folder::Access(const std::string& name, AccessMode mode) {
    return !m_openError && AccessAllowed(GetFileAttributesW(PathOf(name).c_str()), mode);
}

std::uint32_t Win32Folder::GetAttributes(const std::string& name) {
    return m_openError ? kInvalidAttributes
                       : KnownAttributes(GetFileAttributesW(PathOf(name).c_str()));
}

// A change of letter case alone renames the file onto itself, which not every file system
// carries out (Wine's reports success and keeps the old spelling). Through a free name
// it works everywhere:
// 1. the file takes a temporary name that collides with nothing;
// 2. the temporary name becomes the new one;
// 3. when that fails, the old name is put back, and where even that fails the file's
//    present name is reported.
RenameResult Win32Folder::RenameCaseOnly(const std::wstring& oldPath, const std::wstring& newPath,
                                         const std::string& oldName) {
    std::string temporaryName;
    std::wstring temporary;
    for (unsigned attempt = 0;; ++attempt) {
        if (attempt == 100) {
            return {std::make_error_code(std::errc::file_exists), {}};
        }
        temporaryName =
            oldName + ".~" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
        temporary = PathOf(temporaryName);
        if (MoveFileExW(oldPath.c_str(), temporary.c_str(), 0)) {
            break;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) {
            return {win32::LastError(), {}};
        }
    }
    if (MoveFileExW(temporary.c_str(), newPath.c_str(), 0)) {
        return {};
    }
    const std::error_code error = win32::LastError();
    if (MoveFileExW(temporary.c_str(), oldPath.c_str(), 0)) {
        return {error, {}};
    }
    return {error, temporaryName};
}

// Without MOVEFILE_REPLACE_EXISTING the system refuses a name that is taken.
RenameResult Win32Folder::Rename(const std::string& oldName, const std::string& newName) {
    if (m_openError) {
        return {m_openError, {}};
    }
    if (!IsPlainName(oldName) || !IsPlainName(newName)) {
        return {std::make_error_code(std::errc::invalid_argument), {}};
    }
    if (oldName == newName) {
        return {AccessAllowed(GetFileAttributesW(PathOf(oldName).c_str()), AccessMode::Exists)
                    ? std::error_code()
                    : win32::LastError(),
                {}};
    }
    const std::wstring oldPath = PathOf(oldName);
    const std::wstring newPath = PathOf(newName);
    if (SameNameButCase(Wide(oldName), Wide(newName))) {
        return RenameCaseOnly(oldPath, newPath, oldName);
    }
    if (!MoveFileExW(oldPath.c_str(), newPath.c_str(), 0)) {
        return {win32::LastError(), {}};
    }
    return {};
}

}  // namespace morvane
