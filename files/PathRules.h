// How paths are spelled on one system: the separator, what a root is, where a path's
// folder ends, and what a drive entry opens. The file system in use says which rules
// hold, so nothing above it knows which system it runs on. Paths are bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// Whether a system can hold a name as one entry of a folder, and if not, why.
enum class NameVerdict : std::uint8_t {
    Holds,
    BadCharacter,  // empty, ".", "..", or a byte the system refuses in a name
    Reserved,      // a name the system keeps for itself or would change
};

class PathRules {
  public:
    virtual ~PathRules() = default;
    // folder + separator + name, never doubling the separator.
    virtual std::string Join(std::string_view folder, std::string_view name) const = 0;
    // The folder a path lies in; a root's folder is the root itself. Empty for a bare name.
    virtual std::string_view FolderOf(std::string_view path) const = 0;
    virtual std::string_view NameOf(std::string_view path) const = 0;
    // Trailing separators go, but a root keeps its own.
    virtual std::string StripTrailingSeparators(std::string_view path) const = 0;
    // The folder a path names, spelled plainly: "." components and repeated separators go,
    // ".." takes the component before it away and never climbs above a root. Lexical only.
    virtual std::string NormalizeFolder(std::string_view path) const = 0;
    // The folder a drive entry opens, from the volume the drive list gave.
    virtual std::string DriveRoot(std::string_view volume) const = 0;
    // Two names with the same key are one entry of a folder. A plan keys every name of a
    // folder, so the key goes into a string whose storage is used again.
    virtual void NameKeyInto(std::string_view name, std::string& key) const = 0;
    std::string NameKey(std::string_view name) const {
        std::string key;
        NameKeyInto(name, key);
        return key;
    }
    // Whether a rename may give name: on Linux any name but "", ".", ".." and those with
    // '/' or NUL; on Windows none of \ / : * ? " < > | or control characters, no device
    // name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with or without an
    // extension), and no name ending in a dot or a space, which Windows would strip.
    virtual NameVerdict CheckNewName(std::string_view name) const = 0;

    // A path that names the same place from any working folder or drive ("/a", "C:\a",
    // "\\server\share"): what a journal may keep.
    virtual bool IsFullPath(std::string_view path) const = 0;
};

// ASCII letters in upper case, every other byte as it is: how names are compared where
// letter case is ignored.
void FoldToUpperAscii(std::string& text);

// '/' separates; "/" is the root; a drive is a mount point, opened as it is.
const PathRules& PosixPathRules();
// '\' separates ('/' is read as one too); a drive root is its letter and a colon ("C:"),
// and a drive entry's volume is its letter.
const PathRules& WindowsPathRules();

}  // namespace morvane
