// The real system for benchmarks, with the journal of each run kept in a state folder of
// its own under the system's temporary folder, removed afterwards, so that a benchmark
// never replaces the user's last run.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "PosixSystem.h"

namespace morvane::bench {

class BenchSystem : public PosixSystem {
  public:
    BenchSystem() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") +
                              "/morvane-bench-state-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            m_root = pattern;
        }
    }
    // The runs' journals go with their folder.
    ~BenchSystem() override {
        if (m_root.empty()) {
            return;
        }
        if (DIR* dir = opendir(StateFolder().c_str())) {
            while (const dirent* entry = readdir(dir)) {
                unlinkat(dirfd(dir), entry->d_name, 0);
            }
            closedir(dir);
        }
        rmdir(StateFolder().c_str());
        rmdir(m_root.c_str());
    }
    BenchSystem(const BenchSystem&) = delete;
    BenchSystem& operator=(const BenchSystem&) = delete;

    std::string StateFolder() override { return m_root.empty() ? m_root : m_root + "/morvane"; }

  private:
    std::string m_root;
};

}  // namespace morvane::bench
