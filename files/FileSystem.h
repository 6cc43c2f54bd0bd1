// What the program needs of the file system; the rest of the system is ISystem's
// (System.h). Paths and names are bytes (UTF-8; on Linux any bytes but '/' and NUL are
// kept intact). How paths are spelled (separator, root, parent) is the file system's
// PathRules; a folder is held without a trailing separator, except the root "/" on Linux.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "CivilTime.h"
#include "PathRules.h"
#include "Result.h"

namespace morvane {

// Attribute bits, as the dialogs know them.
enum FileAttribute : std::uint32_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
};

enum class AccessMode {
    Exists = 0,
    Read = 4,
    ReadWrite = 6,  // a file whose read-only attribute is set is not writable, also for root
};

// One entry returned by an enumeration, with what the directory listing says of its type.
struct FoundEntry {
    enum class Type { Unknown, Directory, Other };
    std::string name;
    Type type = Type::Unknown;  // Unknown: ask GetAttributes
};

struct FileTimes {
    BrokenDownTime creation;   // local time
    BrokenDownTime lastWrite;  // local time
};

// What a rename did: its error and, on failure, where the file is. On failure the file keeps its
// name, except when a change of letter case went through a temporary name and the old name could
// not be put back: the file is then under strandedName, which the user must be told. lost says that
// the file was in place when the rename began and is now under neither its old nor its new name (a
// volume dropped it, or another program took it meanwhile): the user must be told that
// too, never left to find out.
struct [[nodiscard]] RenameResult {
    std::error_code error;
    std::string strandedName;
    bool lost = false;
    explicit operator bool() const { return !error; }
};

// What the list's order reads of a file: its size and its modified time, in seconds and
// nanoseconds since 1970-01-01 00:00 UTC.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int32_t modifiedNanoseconds = 0;
};

// A regular file opened for reading its first bytes, such as a photo's date taken.
class IReadableFile {
  public:
    virtual ~IReadableFile() = default;
    // The file as it was opened.
    virtual const FileStamp& Stamp() const = 0;
    // Reads up to size bytes from offset into into: the count read, 0 at the end.
    virtual Result<std::size_t> ReadAt(std::uint64_t offset, char* into, std::size_t size) = 0;
};

// --- What tells one file from another, for plans and run journals.

// What tells a file or folder from every other while it exists, whatever its name: the
// volume and the file's number on it (device and inode on Linux, the volume serial number
// and the file index on Windows), and its birth time where the file system records one, so
// that a number given again to a new file does not pass for the old one.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    std::uint64_t born = 0;  // 0: not recorded
};
// The same file: a birth time counts where both sides have one.
inline bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.volume == b.volume && a.file == b.file &&
           (a.born == 0 || b.born == 0 || a.born == b.born);
}

// --- What a volume allows, for a plan made before a run touches anything.

// How a volume counts the length of a name: in bytes (Linux's own file systems), or in
// UTF-16 units (FAT, exFAT and NTFS, which keep names in UTF-16).
enum class NameUnits : std::uint8_t { Bytes, Utf16 };

// What the folder's volume and the user's rights in the folder allow, read from the folder
// held open.
struct VolumeFacts {
    std::size_t nameLimit = 255;  // the longest name, in nameUnits
    NameUnits nameUnits = NameUnits::Bytes;
    bool ignoresCase = false;    // a name taken in another letter case is taken
    bool readOnly = false;       // the volume is mounted read-only
    bool folderWritable = true;  // names can be added to the folder and taken from it
    // A file keeps its identity when it is renamed in the folder (most volumes; FAT on
    // Windows numbers files by where their names lie, and some FUSE and network volumes
    // by their paths). Unknown counts as no.
    bool keepsIdentities = false;
};

// What keeps an entry from being renamed, whatever its new name.
enum class EntryHold : std::uint8_t {
    None,
    Protected,  // immutable or append-only, or another's file in a sticky folder
    InUse,      // open in another program that shares no deletion (Windows)
};

struct EntryFacts {
    bool readWrite = false;  // as CanAccess(name, AccessMode::ReadWrite)
    EntryHold hold = EntryHold::None;
    // As IdentityOf(name), where the same look at the entry tells it; otherwise nothing.
    std::optional<FileIdentity> identity;
};

// The length of a name as a volume counts it. A byte that is not part of valid UTF-8
// counts as one unit.
std::size_t NameLength(std::string_view name, NameUnits units);

// --- Run journals: what a journal names and the file it is written to.

// A run's journal held open. A journal is locked by its holder while its run or an undo
// uses it; the lock goes with the object, or with the process that held it. What Append
// wrote is safe from a crash of the program at once, and from a power loss once Flush has
// returned.
class IJournalFile {
  public:
    virtual ~IJournalFile() = default;
    // Writes data at the end of the file, wherever another writer left it.
    [[nodiscard]] virtual std::error_code Append(std::string_view data) = 0;
    // Puts everything appended so far on the disk.
    [[nodiscard]] virtual std::error_code Flush() = 0;
    // Starts putting everything appended so far on the disk and returns, where the system
    // can do that while the caller goes on; it is there once FinishFlush has returned
    // without an error. Appends may be made in between, nothing else. By default the
    // flush is made at once.
    [[nodiscard]] virtual std::error_code StartFlush() { return Flush(); }
    [[nodiscard]] virtual std::error_code FinishFlush() { return {}; }
    // The file from its start, at most maxBytes of it.
    virtual Result<std::string> Read(std::size_t maxBytes) = 0;
};
enum class JournalLock { Take, Leave };
// --- end of run journals

// A folder held open: names are single entries of it, never paths.
class IFolder {
  public:
    virtual ~IFolder() = default;
    // Entries whose names match mask by the Windows wildcard rules ('*', '?', ASCII letters
    // without case, "*.*" matching every name); "." and ".." are returned when they match,
    // except that the root has no "..". Order is the directory's.
    virtual Result<std::vector<FoundEntry>> Enumerate(std::string_view mask) = 0;
    // The same entries, each given to found as it is read and none kept: a plan reads the
    // names of 100,000 entries this way.
    using EntryFound = std::function<void(std::string_view name, FoundEntry::Type type)>;
    [[nodiscard]] virtual std::error_code EachEntry(std::string_view mask,
                                                    const EntryFound& found) {
        Result<std::vector<FoundEntry>> entries = Enumerate(mask);
        if (!entries) {
            return entries.Error();
        }
        for (const FoundEntry& entry : *entries) {
            found(entry.name, entry.type);
        }
        return {};
    }
    // Whether the entry is there and allows mode; no when it cannot be told.
    [[nodiscard]] virtual bool CanAccess(const std::string& name, AccessMode mode) = 0;
    virtual Result<std::uint32_t> GetAttributes(const std::string& name) = 0;
    // Renames oldName to newName inside the folder. Never replaces an existing entry and
    // never moves the entry out of the folder: a new name that is empty, ".", ".." or
    // holds a separator or NUL is refused, and so is one the system cannot hold (on
    // Windows '*', '?', ':' and the others it refuses). Renaming to the same name
    // succeeds; a change of letter case alone is allowed.
    virtual RenameResult Rename(const std::string& oldName, const std::string& newName) = 0;

    // --- What the list's order reads of an entry (PosixFolderReads.cpp, Win32FolderReads.cpp)
    // The size and modified time of an entry (a link counts as what it points to).
    virtual Result<FileStamp> Stamp(const std::string& name) = 0;
    // Opens a regular file of the folder for reading, without blocking: anything else in
    // its place (a folder, a FIFO, a device) is refused.
    virtual Result<std::unique_ptr<IReadableFile>> OpenForReading(const std::string& name) = 0;

    // --- What a plan needs to know before a run; nothing is changed.
    // The volume's facts and the user's rights in the folder.
    [[nodiscard]] virtual VolumeFacts Volume() = 0;
    // The access test for writing and what holds the entry, in one look at it. An entry
    // that cannot be looked at is neither writable nor held, and has no identity.
    [[nodiscard]] virtual EntryFacts Examine(const std::string& name) = 0;
    // Examine for many entries: *facts[i] is what Examine(*names[i]) gives. A folder may
    // look at several entries at once.
    virtual void ExamineEach(std::span<const std::string* const> names,
                             std::span<EntryFacts* const> facts) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            *facts[i] = Examine(*names[i]);
        }
    }

    // --- Run journals: identities and the folder's own path.
    // The folder's identity.
    virtual Result<FileIdentity> Identity() = 0;
    // The identity of the entry itself (a link is not followed).
    virtual Result<FileIdentity> IdentityOf(const std::string& name) = 0;
    // The full path of the folder held, as the system resolves it now: links and ".."
    // resolved, whatever was typed to open it. A failure when the system cannot tell (the
    // folder is gone).
    virtual Result<std::string> HeldPath() = 0;
    // --- end of run journals
};

// How far a read or write of a small text file came, and the system's reason when it
// stopped short: the user is told whether the file could not be opened or not read.
enum class ReadLineStatus { Ok, OpenFailed, ReadFailed };
struct [[nodiscard]] ReadLineResult {
    ReadLineStatus status = ReadLineStatus::Ok;
    std::error_code error;
    std::string line;  // what was read, when status is Ok
    explicit operator bool() const { return status == ReadLineStatus::Ok; }
};
enum class WriteFileStatus { Ok, CreateFailed, WriteFailed };
struct [[nodiscard]] WriteFileResult {
    WriteFileStatus status = WriteFileStatus::Ok;
    std::error_code error;
    explicit operator bool() const { return status == WriteFileStatus::Ok; }
};

class IFileSystem {
  public:
    virtual ~IFileSystem() = default;

    // Whether path is there and allows mode; no when it cannot be told.
    [[nodiscard]] virtual bool CanAccess(const std::string& path, AccessMode mode) = 0;
    virtual Result<std::uint32_t> GetAttributes(const std::string& path) = 0;
    // Read-only, hidden, archive and system as given, also on a file its owner may not
    // write. On failure nothing is changed (a dot file, which is hidden by its name,
    // cannot be unhidden: that alone fails and the other bits are stored). Read-only
    // takes every write bit away; clearing it gives back those the umask allows.
    [[nodiscard]] virtual std::error_code SetAttributes(const std::string& path,
                                                        std::uint32_t attributes) = 0;
    // Opens folder once for a listing or a run: every operation on it stays in the folder
    // that was opened, even when the path is moved or swapped for a link meanwhile.
    // The folder held, never null; why it could not be opened.
    virtual Result<std::unique_ptr<IFolder>> OpenFolder(const std::string& folder) = 0;
    virtual Result<std::int64_t> FileSize(const std::string& path) = 0;
    // A failure when the times cannot be read (no birth time recorded, for instance).
    virtual Result<FileTimes> GetFileTimes(const std::string& path) = 0;
    // The first line of a text file, at most maxBytes bytes, as read (like fgets: the line
    // end stays when the file has one). ReadFailed when nothing could be read.
    virtual ReadLineResult ReadFirstLine(const std::string& path, std::size_t maxBytes) = 0;
    // Writes content as the whole file, as fopen("w") would, but whole or not at all where
    // the folder allows it: a temporary file beside it, renamed over it. Where no
    // temporary file can be made (a folder the user may not write) an existing writable
    // file is rewritten in place. A read-only file (no owner write bit, also for root) is
    // never replaced: CreateFailed. A symbolic link is written through to its target.
    virtual WriteFileResult WriteTextFile(const std::string& path, std::string_view content) = 0;
    // The whole file as bytes.
    virtual Result<std::string> ReadFile(const std::string& path) = 0;
    [[nodiscard]] virtual std::error_code DeleteFile(const std::string& path) = 0;
    // Creates folder and the missing folders before it, for the user alone (0700).
    // Success when folder is a folder afterwards.
    [[nodiscard]] virtual std::error_code MakeFolders(const std::string& folder) = 0;
    // How paths are spelled on this system.
    virtual const PathRules& Paths() = 0;
    // Whether a new file can be made in folder, as the settings file needs. On Linux the
    // folder's access test for writing; on Windows a trial file, since only the folder's
    // security and its volume decide there (a folder's read-only attribute does not).
    [[nodiscard]] virtual bool CanCreateFileIn(const std::string& folder) = 0;

    // --- Small files of the program's own beside the settings file (PosixOwnFiles.cpp,
    // Win32OwnFiles.cpp). Only a regular file is read or written: a link, a FIFO or a
    // folder left in its place is refused (never followed, never waited on) and left as
    // it is.
    // At most maxBytes of the file.
    virtual Result<std::string> ReadOwnFile(const std::string& path, std::size_t maxBytes) = 0;
    // The whole file, whole or not at all: a temporary file beside it takes the content
    // and then its name.
    [[nodiscard]] virtual std::error_code WriteOwnFile(const std::string& path,
                                                       std::string_view content) = 0;

    // --- Run journals and the files that must never hold the program up.
    // Creates path as a new file for the owner alone, making the missing folders before it,
    // and takes its lock. Never opens what is there already (a file, a link, a pipe):
    // file_exists. The file held, never null.
    virtual Result<std::unique_ptr<IJournalFile>> CreateJournalFile(const std::string& path) = 0;
    // Opens an existing journal to read, never through a link and never waiting: what is no
    // regular file is refused (invalid_argument). With Take its lock is taken too, or
    // refused at once with resource_unavailable_try_again while another holder has it.
    virtual Result<std::unique_ptr<IJournalFile>> OpenJournalFile(const std::string& path,
                                                                  JournalLock lock) = 0;
    // A file whose content can be read at once: no folder, pipe or device.
    [[nodiscard]] virtual bool IsRegularFile(const std::string& path) = 0;
    // --- end of run journals
};

// Whether the attributes of path can be read and say it is no folder. The steps that
// take a path for a folder unless they know better (a path whose attributes cannot be read
// has no extension to take, and is never opened as a file) ask this.
inline bool IsKnownFile(IFileSystem& fileSystem, const std::string& path) {
    const Result<std::uint32_t> attributes = fileSystem.GetAttributes(path);
    return attributes && (*attributes & kAttrDirectory) == 0;
}

// The Linux path rules as pure byte operations (PosixPathRules is made of them).
std::string JoinPath(std::string_view folder, std::string_view name);  // "/" + "a" is "/a"
std::string_view FolderOf(std::string_view path);         // "/a/b" -> "/a", "/a" -> "/"
std::string_view NameOf(std::string_view path);           // "/a/b" -> "b"
std::string StripTrailingSlashes(std::string_view path);  // never removes the first byte
// The folder a path names, spelled plainly: "." components and repeated '/' go, and ".."
// takes the component before it away ("/tmp/.." is "/", "/.." is "/", "a/b/.." is "a").
// Lexical only: links are not followed. A relative path keeps the ".." it cannot take
// away; one that names its own start is ".".
std::string NormalizeFolder(std::string_view path);
// A full path without its "." components and repeated '/', which name no other place, as
// a command line names a folder: ".." stays, as a link may stand before it. "/" when
// nothing is left.
std::string WithoutDotComponents(std::string_view path);
// The same after the root both systems' rules share: root is what the path begins with,
// rest what follows it, split at any of separators and joined with separator.
std::string NormalizeAfterRoot(std::string root, std::string_view rest, bool absolute,
                               std::string_view separators, char separator);
// A name a rename may give on Linux: not empty, ".", or "..", and holding no '/' or NUL.
bool IsPlainNewName(std::string_view name);
// Whether name holds a '/' or a NUL, which no name of one folder can hold on Linux.
bool HoldsNulOrSlash(std::string_view name);
// The Windows wildcard match on bytes.
bool MatchWildcard(std::string_view mask, std::string_view name);

}  // namespace morvane
