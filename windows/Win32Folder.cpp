#include "Win32Folder.h"

#include <algorithm>
#include <thread>

#include "InPieces.h"

namespace morvane {
namespace {

constexpr DWORD kKnownAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                   FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                   FILE_ATTRIBUTE_ARCHIVE;

using win32::Wide;

// Two spellings of one name, as the system compares names.
bool SameNameButCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

// A new name must also be one the system holds as it is given (WindowsPathRules'
// CheckNewName).
bool Win32Folder::IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("\\/:*?\0", 6)) == std::string::npos;
}

Result<std::uint32_t> KnownAttributes(DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return win32::LastError();
    }
    return static_cast<std::uint32_t>(attributes & kKnownAttributes);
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
      m_handle(CreateFileW(win32::WidePath(path).c_str(),
                           FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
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

Result<std::vector<FoundEntry>> Win32Folder::Enumerate(std::string_view mask) {
    std::vector<FoundEntry> entries;
    // A mask names entries of this folder; with a separator the system would list another.
    if (mask.find_first_of("\\/") != std::string_view::npos) {
        return entries;
    }
    // To the system "." and ".." name folders, whose own names it would give.
    if (mask == "." || mask == "..") {
        Result<std::vector<FoundEntry>> all = Enumerate("*");
        if (!all) {
            return all;
        }
        for (FoundEntry& entry : *all) {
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
        // No name matching is an empty listing, not a failure.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) {
            return entries;
        }
        return win32::LastError();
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

bool Win32Folder::CanAccess(const std::string& name, AccessMode mode) {
    return AccessAllowed(GetFileAttributesW(PathOf(name).c_str()), mode);
}

Result<std::uint32_t> Win32Folder::GetAttributes(const std::string& name) {
    return KnownAttributes(GetFileAttributesW(PathOf(name).c_str()));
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

// A failed move leaves the file under its old name. One that was in place (the system
// found it) and is now under neither name is reported: the run must not pass over it in
// silence.
RenameResult Win32Folder::Failed(const std::wstring& oldPath, const std::wstring& newPath) {
    const DWORD code = GetLastError();
    RenameResult result{{static_cast<int>(code), std::system_category()}, {}};
    const bool sourceSeen = code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND;
    result.lost = sourceSeen && GetFileAttributesW(oldPath.c_str()) == INVALID_FILE_ATTRIBUTES &&
                  GetFileAttributesW(newPath.c_str()) == INVALID_FILE_ATTRIBUTES;
    return result;
}

// Without MOVEFILE_REPLACE_EXISTING the system refuses a name that is taken.
RenameResult Win32Folder::Rename(const std::string& oldName, const std::string& newName) {
    if (!IsPlainName(oldName)) {
        return {std::make_error_code(std::errc::invalid_argument), {}};
    }
    switch (WindowsPathRules().CheckNewName(newName)) {
        case NameVerdict::Holds:
            break;
        case NameVerdict::BadCharacter:
            return {std::make_error_code(std::errc::invalid_argument), {}};
        case NameVerdict::Reserved:
            // What the system says of such a name where it does not change it silently.
            return {{ERROR_INVALID_NAME, std::system_category()}, {}};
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
        return Failed(oldPath, newPath);
    }
    return {};
}

// --- for a plan

// The volume's own limit and flags. Windows names ignore letter case whatever the volume
// could do. Who may add names to the folder is the folder's security, which the run
// finds out when it renames.
VolumeFacts Win32Folder::Volume() {
    VolumeFacts facts;
    facts.nameUnits = NameUnits::Utf16;
    facts.ignoresCase = true;
    DWORD longestName = 0;
    DWORD flags = 0;
    wchar_t fileSystem[MAX_PATH + 1] = {};
    if (GetVolumeInformationByHandleW(m_handle.Get(), nullptr, 0, nullptr, &longestName, &flags,
                                      fileSystem, MAX_PATH + 1)) {
        if (longestName != 0) {
            facts.nameLimit = longestName;
        }
        facts.readOnly = (flags & FILE_READ_ONLY_VOLUME) != 0;
        // NTFS and ReFS number a file once; FAT numbers files by where their names lie.
        const std::wstring_view name = fileSystem;
        facts.keepsIdentities = name == L"NTFS" || name == L"ReFS";
    }
    facts.folderWritable = !facts.readOnly;
    return facts;
}

// A file open in another program that shares no deletion cannot be renamed: the same
// open the rename makes, for deletion and sharing everything, fails on it.
EntryFacts Win32Folder::Examine(const std::string& name) {
    EntryFacts facts;
    const std::wstring path = PathOf(name);
    facts.readWrite = AccessAllowed(GetFileAttributesW(path.c_str()), AccessMode::ReadWrite);
    const win32::Handle probe(CreateFileW(
        path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!probe.IsOpen() && GetLastError() == ERROR_SHARING_VIOLATION) {
        facts.hold = EntryHold::InUse;
    }
    return facts;
}

// Each look opens the file, which waits on the system (on a network share, on the server)
// far more than on the processor: a long list is looked at in pieces of at least 256
// entries, on up to eight threads.
void Win32Folder::ExamineEach(std::span<const std::string* const> names,
                              std::span<EntryFacts* const> facts) {
    const std::size_t processors = std::max(std::thread::hardware_concurrency(), 1U);
    const std::size_t pieces = PiecesFor(names.size(), 256, std::min<std::size_t>(processors, 8));
    WorkInPieces(names.size(), pieces, [this, names, facts](std::size_t first, std::size_t end) {
        IFolder::ExamineEach(names.subspan(first, end - first), facts.subspan(first, end - first));
    });
}

// --- Run journals

Result<FileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        return win32::LastError();
    }
    FileIdentity identity;
    identity.volume = info.dwVolumeSerialNumber;
    identity.file = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return identity;
}

Result<FileIdentity> Win32Folder::Identity() {
    return IdentityOfHandle(m_handle.Get());
}

// The entry itself: a link or junction is not followed.
Result<FileIdentity> Win32Folder::IdentityOf(const std::string& name) {
    if (!IsPlainName(name)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    const win32::Handle entry(
        CreateFileW(PathOf(name).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!entry.IsOpen()) {
        return win32::LastError();
    }
    return IdentityOfHandle(entry.Get());
}

// The system's final name for the handle, "\\?\C:\..." or "\\?\UNC\server\share\...",
// spelt as the program spells folders.
Result<std::string> Win32Folder::HeldPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(m_handle.Get(), path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return win32::LastError();
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(length + 1);
    }
    if (path.starts_with(win32::kLongUncPrefix)) {
        path = L"\\\\" + path.substr(win32::kLongUncPrefix.size());
    } else if (path.starts_with(win32::kLongPrefix)) {
        path = path.substr(win32::kLongPrefix.size());
    }
    return WindowsPathRules().NormalizeFolder(win32::Narrow(path));
}

}  // namespace morvane
