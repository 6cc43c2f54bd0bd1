// A fresh folder under the system's temporary folder for one test, removed with all it
// holds (write bits restored first) when the test ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Full path of name inside the folder.
    std::string operator/(std::string_view name) const;

    // Creates a file (and the folders before it) holding content; returns its path.
    std::string MakeFile(std::string_view relative, std::string_view content = "") const;
    std::string MakeFolder(std::string_view relative) const;
    bool Exists(std::string_view relative) const;
    std::string Read(std::string_view relative) const;
    // Names in the folder (or a sub-folder), sorted by bytes, without "." and "..".
    std::vector<std::string> Names(std::string_view relative = "") const;
    // Removes everything in the folder and gives it back its first mode (0700).
    void Clear() const;

  private:
    std::string m_path;
};

}  // namespace morvane::test
