// The system on Linux: the program's path from /proc, the process's environment, the XDG
// folders of the user's settings and state, and the clock in the user's time zone.
#pragma once

#include <cstdint>

#include "System.h"

namespace morvane {

class PosixSystem : public ISystem {
  public:
    Result<std::string> ProgramFilePath() override;
    std::optional<std::string> EnvironmentVariable(const std::string& name) override;
    std::string UserSettingsFolder() override;
    std::string StateFolder() override;
    std::int64_t CurrentTime() override;
    Result<BrokenDownTime> LocalTimeOf(std::int64_t seconds) override;
};

// A moment (seconds since 1970 UTC) in the user's local time, as LocalTimeOf gives it and
// the file system gives a file's times.
Result<BrokenDownTime> PosixLocalTime(std::int64_t seconds);

}  // namespace morvane
