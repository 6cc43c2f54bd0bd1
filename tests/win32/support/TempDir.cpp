// The temporary folder of a test on Windows: read-only bits are cleared before removal,
// which Windows would otherwise refuse.
#include "TempDir.h"

#include <algorithm>
#include <stdexcept>

#include "WideApi.h"

namespace morvane::test {
namespace {

using win32::Narrow;
using win32::Wide;

// Gives files and folders alike, without their path. A folder that is missing or cannot be listed
// gives no names.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    win32::FindHandle find(FindFirstFileW(win32::WidePath(folder + "\\*").c_str(), &found));
    if (!find.IsOpen()) {
        return names;
    }
    do {
        std::string name = Narrow(found.cFileName);
        // RemoveTree descends into what this returns, so the parent entry here would lead it out
        // of the test's folder.
        if (name != "." && name != "..") {
            names.push_back(std::move(name));
        }
    } while (FindNextFileW(find.Get(), &found));
    // The order of a Windows search depends on the file system; sorting lets tests compare whole
    // lists. It goes by character code, so B.txt comes before a.txt.
    std::sort(names.begin(), names.end());
    return names;
}

// Removes a file or a whole folder and accepts a path that does not exist. Failures are not
// reported, so what cannot be deleted stays behind.
void RemoveTree(const std::string& path) {
    const std::wstring wide = win32::WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        // The contents go first because RemoveDirectoryW takes only an empty folder.
        for (const std::string& name : NamesIn(path)) {
            RemoveTree(path + "\\" + name);
        }
        RemoveDirectoryW(wide.c_str());
    } else {
        DeleteFileW(wide.c_str());
    }
}

}  // namespace

TempDir::TempDir() {
    wchar_t base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    std::string folder = Narrow(std::wstring(base, length));
    // GetTempPathW ends its path with a backslash, and the name added below brings its own.
    while (!folder.empty() && folder.back() == '\\') {
        folder.pop_back();
    }
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = folder + "\\morvane-test-" + std::to_string(GetTickCount()) + "-" +
                                 std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(attempt);
        // Creation fails when the name exists, so success means the folder belongs to this object
        // alone. Two objects made by process 42 at tick 5000 get names ending in 5000-42-0 and
        // 5000-42-1.
        if (CreateDirectoryW(win32::WidePath(path).c_str(), nullptr)) {
            m_path = path;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    RemoveTree(m_path);
}

// A test writes the relative path with '/', as on every system.
std::string TempDir::operator/(std::string_view name) const {
    std::string relative(name);
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return m_path + "\\" + relative;
}

// Creates the folders on the way one level at a time: a/b makes a, then a\b, and returns the full
// path of the last.
std::string TempDir::MakeFolder(std::string_view relative) const {
    std::string path = m_path;
    std::string rest(relative);
    std::replace(rest.begin(), rest.end(), '/', '\\');
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t slash = rest.find('\\', start);
        path += "\\" + rest.substr(start, slash - start);
        // The result is ignored since a level may already exist. A level that could not be made
        // shows later, when MakeFile fails to create a file in it.
        CreateDirectoryW(win32::WidePath(path).c_str(), nullptr);
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return path;
}

// Makes the parent folders as needed and replaces the content of an existing file. It throws on
// failure, so a test does not go on with a missing or partial file.
std::string TempDir::MakeFile(std::string_view relative, std::string_view content) const {
    std::string rest(relative);
    std::replace(rest.begin(), rest.end(), '/', '\\');
    const std::size_t slash = rest.rfind('\\');
    if (slash != std::string::npos) {
        MakeFolder(rest.substr(0, slash));
    }
    const std::string path = m_path + "\\" + rest;
    win32::Handle file(CreateFileW(win32::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file.IsOpen() ||
        !WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written,
                   nullptr) ||
        written != content.size()) {
        throw std::runtime_error("cannot create " + path);
    }
    return path;
}

// True for folders as well as files.
bool TempDir::Exists(std::string_view relative) const {
    return GetFileAttributesW(win32::WidePath(*this / relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A missing file reads as empty, so only Exists tells the two apart. The sharing mode allows
// reading while another process has the file open for writing.
std::string TempDir::Read(std::string_view relative) const {
    win32::Handle file(CreateFileW(win32::WidePath(*this / relative).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    // A successful read of zero bytes is the end of the file: 5000 bytes arrive as 4096, 904 and
    // then 0.
    while (file.IsOpen() && ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) &&
           read != 0) {
        content.append(buffer, read);
    }
    return content;
}

std::vector<std::string> TempDir::Names(std::string_view relative) const {
    // Joining an empty name would leave a trailing backslash, so the root is passed as it is.
    return NamesIn(relative.empty() ? m_path : *this / relative);
}

// Empties the folder but keeps it, so the object can go on being used.
void TempDir::Clear() const {
    for (const std::string& name : NamesIn(m_path)) {
        RemoveTree(*this / name);
    }
}

}  // namespace morvane::test
