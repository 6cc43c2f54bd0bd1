// The real file system for benchmarks, with the journal of each run kept in a state
// folder of its own under the system's temporary folder, removed afterwards, so that a
// benchmark never replaces the user's last run.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/PosixFileSystem.h"

namespace morvane::bench {

class BenchFileSystem : public PosixFileSystem {
  public:
    BenchFileSystem() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") +
                              "/morvane-bench-state-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            m_root = pattern;
        }
    }
    ~BenchFileSystem() override {
        if (!m_root.empty()) {
            unlink((StateFolder() + "/last-run.journal").c_str());
            rmdir(StateFolder().c_str());
            rmdir(m_root.c_str());
        }
    }
    BenchFileSystem(const BenchFileSystem&) = delete;
    BenchFileSystem& operator=(const BenchFileSystem&) = delete;

    std::string StateFolder() override { return m_root.empty() ? m_root : m_root + "/morvane"; }

  private:
    std::string m_root;
};

}  // namespace morvane::bench
