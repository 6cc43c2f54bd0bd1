// Folders of many files for benchmarks, made under the system's temporary folder and
// removed afterwards.
#pragma once

#include <string>
#include <vector>

namespace morvane::bench {

// Makes path (a new folder) and fills it with count entries as a BenchFolder is filled.
void FillFolder(const std::string& path, int count, const std::string& extension);

class BenchFolder {
  public:
    // count entries: about one in a hundred a sub-folder, the files' extensions in mixed
    // case ("jpg", "JPG", "Jpg").
    explicit BenchFolder(int count, const std::string& extension = "jpg");
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Empties the folder and fills it again with the same names.
    void Refill();
    std::vector<std::string> Names() const;

  private:
    void Fill();
    void Empty();
    std::string m_path;
    int m_count;
    std::string m_extension;
};

}  // namespace morvane::bench
