// Path helpers on bytes: '/' is the only separator, and every other byte is kept as is.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ByteWords.h"
#include "FileSystem.h"

namespace morvane {

std::string StripTrailingSlashes(std::string_view path) {
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') {
        --end;
    }
    return std::string(path.substr(0, end));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string joined = StripTrailingSlashes(folder);
    if (!joined.empty() && joined.back() != '/') {
        joined += '/';
    }
    joined += name;
    return joined;
}

std::string_view FolderOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    // "/a//b" lies in "/a": the separator run before the name belongs to neither part.
    while (slash > 0 && path[slash - 1] == '/') {
        --slash;
    }
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string_view NameOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string NormalizeAfterRoot(std::string root, std::string_view rest, bool absolute,
                               std::string_view separators, char separator) {
    std::vector<std::string_view> parts;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(separators);
        const std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part != "..") {
            parts.push_back(part);
        } else if (!parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (!absolute) {
            parts.push_back(part);  // above the start of a relative path
        }
    }
    std::string normal = std::move(root);
    for (std::string_view part : parts) {
        if (!normal.empty() && normal.back() != separator) {
            normal += separator;
        }
        normal += part;
    }
    return normal.empty() ? "." : normal;
}

std::string NormalizeFolder(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    const bool absolute = path[0] == '/';
    return NormalizeAfterRoot(absolute ? "/" : "", path, absolute, "/", '/');
}

std::string WithoutDotComponents(std::string_view path) {
    std::string clean;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            slash = path.size();
        }
        const std::string_view part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") {
            clean += '/';
            clean += part;
        }
        start = slash + 1;
    }
    return clean.empty() ? std::string("/") : clean;
}

// A name inside one folder: "." and ".." name other folders, and a NUL would cut the name
// short on its way to the kernel. Every other byte is a Linux name's own: a name holding
// '*' or '?' is renamed and given back like any other.
bool IsPlainNewName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && !HoldsNulOrSlash(name);
}

void FoldToUpperAscii(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

// Eight bytes at a time; the last eight are looked at again rather than one at a time, and
// a name shorter than eight bytes is looked at byte by byte.
bool HoldsNulOrSlash(std::string_view name) {
    const auto holds = [](const char* bytes) {
        const std::uint64_t word = WordAt(bytes);
        return AnyByteIs(word, 0) || AnyByteIs(word, '/');
    };
    const std::size_t size = name.size();
    if (size < sizeof(std::uint64_t)) {
        return std::any_of(name.begin(), name.end(), [](char c) { return c == '\0' || c == '/'; });
    }
    for (std::size_t at = 0; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
        if (holds(name.data() + at)) {
            return true;
        }
    }
    return holds(name.data() + size - sizeof(std::uint64_t));
}

// A character of four UTF-8 bytes is a surrogate pair in UTF-16, any other one unit.
std::size_t NameLength(std::string_view name, NameUnits units) {
    switch (units) {
        case NameUnits::Bytes:
            return name.size();
        case NameUnits::Utf16:
            break;
    }
    std::size_t length = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const std::size_t size = lead < 0x80           ? 1
                                 : (lead >> 5) == 0x6  ? 2
                                 : (lead >> 4) == 0xE  ? 3
                                 : (lead >> 3) == 0x1E ? 4
                                                       : 0;
        bool valid = size != 0 && i + size <= name.size();
        for (std::size_t k = 1; valid && k < size; ++k) {
            valid = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        }
        length += valid && size == 4 ? 2 : 1;
        i += valid ? size : 1;
    }
    return length;
}

}  // namespace morvane
