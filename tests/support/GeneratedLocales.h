// Locales a test needs that the system may not have generated: built with localedef
// into a temporary folder, and used in a child process whose LOCPATH names that folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"

namespace morvane::test {

struct LocaleSource {
    std::string name;     // as newlocale takes it, e.g. "zh_TW.BIG5"
    std::string input;    // the locale source, e.g. "zh_TW"
    std::string charmap;  // the character map, e.g. "BIG5"
};

class GeneratedLocales {
  public:
    // Builds every locale; a failure to build one fails the calling test.
    explicit GeneratedLocales(const std::vector<LocaleSource>& locales);
    // Runs body in a child process that finds these locales by name.
    void Run(const std::function<void()>& body) const;

  private:
    TempDir m_folder;
};

}  // namespace morvane::test
