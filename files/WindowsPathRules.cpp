// The Windows rules as byte operations. Names are UTF-8 inside the program, where no
// byte of a multibyte character is '\' or '/', so splitting on bytes is safe.
#include <algorithm>

#include "FileSystem.h"
#include "PathRules.h"

namespace morvane {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// "C:" at the start of a path: the drive, which is also the root of its volume.
std::size_t DriveLength(std::string_view path) {
    const bool letter =
        !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return letter && path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

std::size_t LastSeparator(std::string_view path) {
    return path.find_last_of("\\/");
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    FoldToUpperAscii(upper);
    return upper;
}

// The names Windows keeps for its devices. The device is named by what comes before the
// first dot, less trailing spaces, so "COM1.jpg" and "nul .txt" name devices too; so do
// COM and LPT with a superscript one, two or three.
bool IsDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    const std::string upper = UpperAscii(base);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") {
        return true;
    }
    const std::string_view port = std::string_view(upper).substr(0, 3);
    if (port != "COM" && port != "LPT") {
        return false;
    }
    const std::string_view number = std::string_view(upper).substr(3);
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

// Bytes no Windows name holds: the separators, the drive and stream colon, the wildcards,
// the other characters Windows reserves (" < > |), and the control characters.
bool IsRefusedByte(char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
}

class Windows final : public PathRules {
  public:
    std::string Join(std::string_view folder, std::string_view name) const override {
        std::string joined = StripTrailingSeparators(folder);
        if (!joined.empty() && !IsSeparator(joined.back())) {
            joined += '\\';
        }
        joined += name;
        return joined;
    }

    std::string_view FolderOf(std::string_view path) const override {
        const std::size_t drive = DriveLength(path);
        std::size_t slash = LastSeparator(path);
        if (slash == std::string_view::npos || slash < drive) {
            return path.substr(0, drive);
        }
        while (slash > drive && IsSeparator(path[slash - 1])) {
            --slash;
        }
        if (slash > drive) {
            return path.substr(0, slash);
        }
        // In the root: "C:\a" lies in "C:", "\a" in "\".
        return drive != 0 ? path.substr(0, drive) : path.substr(0, 1);
    }

    std::string_view NameOf(std::string_view path) const override {
        const std::size_t slash = LastSeparator(path);
        const std::size_t start = slash == std::string_view::npos ? DriveLength(path) : slash + 1;
        return path.substr(std::max(start, DriveLength(path)));
    }

    std::string StripTrailingSeparators(std::string_view path) const override {
        const std::size_t drive = DriveLength(path);
        const std::size_t keep = drive != 0 ? drive : 1;
        std::size_t end = path.size();
        while (end > keep && IsSeparator(path[end - 1])) {
            --end;
        }
        return std::string(path.substr(0, end));
    }

    std::string NormalizeFolder(std::string_view path) const override {
        if (path.empty()) {
            return {};
        }
        const std::size_t drive = DriveLength(path);
        std::string root(path.substr(0, drive));
        path.remove_prefix(drive);
        const bool absolute = drive != 0 || (!path.empty() && IsSeparator(path[0]));
        if (absolute && drive == 0) {
            root = "\\";
        }
        return NormalizeAfterRoot(std::move(root), path, absolute, "\\/", '\\');
    }

    std::string DriveRoot(std::string_view volume) const override {
        return std::string(volume) + ':';
    }

    // Windows names ignore letter case. Only ASCII letters are folded here; the system's
    // own table also folds letters beyond ASCII.
    void NameKeyInto(std::string_view name, std::string& key) const override {
        key.assign(name);
        FoldToUpperAscii(key);
    }

    // A name ending in a dot or a space would be stored without it, so the file would not
    // get the name the user was shown.
    NameVerdict CheckNewName(std::string_view name) const override {
        if (name.empty() || name == "." || name == ".." ||
            std::find_if(name.begin(), name.end(), IsRefusedByte) != name.end()) {
            return NameVerdict::BadCharacter;
        }
        if (name.back() == '.' || name.back() == ' ' || IsDeviceName(name)) {
            return NameVerdict::Reserved;
        }
        return NameVerdict::Holds;
    }

    // "C:" is the drive's root here; "C:a" would be relative to the drive's current folder.
    bool IsFullPath(std::string_view path) const override {
        const std::size_t drive = DriveLength(path);
        if (drive != 0) {
            return path.size() == drive || IsSeparator(path[drive]);
        }
        return path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
    }
};

}  // namespace

const PathRules& WindowsPathRules() {
    static const Windows rules;
    return rules;
}

}  // namespace morvane
