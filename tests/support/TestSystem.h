// The real system, with the program file placed where the test wants it; the test system
// besides gives an environment of the test's own, UTF-8 names and, when given, a state
// folder, a drive list and a clock of the test's choosing.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CharacterSet.h"
#include "Platform.h"

namespace morvane::test {

// The real system but for the program's path, unknown while empty.
class ProgramInFolder : public NativeSystem {
  public:
    std::string programPath;
    Result<std::string> ProgramFilePath() override {
        if (programPath.empty()) {
            return std::make_error_code(std::errc::no_such_file_or_directory);
        }
        return programPath;
    }
};

class TestSystem : public ProgramInFolder {
  public:
    std::map<std::string, std::string> environment;  // the whole environment
    // Where the journals of the runs are kept; unset, the system's own place for the
    // user's state, found through the test's environment.
    std::optional<std::string> stateFolder;
    // Names are UTF-8 unless a test says otherwise, whatever the locale of the run.
    std::shared_ptr<CharacterSet> characters = std::make_shared<CharacterSet>("C.UTF-8");
    std::optional<std::vector<std::string>> drives;
    // When set, the clock stands at this time (seconds since 1970).
    std::optional<std::int64_t> now;

    std::optional<std::string> EnvironmentVariable(const std::string& name) override {
        auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional(found->second);
    }
    std::string StateFolder() override {
        return stateFolder ? *stateFolder : NativeSystem::StateFolder();
    }
    const CharacterSet& NameCharacters() override { return *characters; }
    Result<std::vector<std::string>> DriveList() override {
        return drives ? *drives : NativeSystem::DriveList();
    }
    std::int64_t CurrentTime() override { return now ? *now : NativeSystem::CurrentTime(); }
};

}  // namespace morvane::test
