// The system on Windows: the program's module path, the process's environment, the user's
// application data folders, and the clock in the system's time zone.
#pragma once

#include "System.h"

namespace morvane {

class Win32System : public ISystem {
  public:
    Result<std::string> ProgramFilePath() override;
    std::optional<std::string> EnvironmentVariable(const std::string& name) override;
    // %APPDATA%\Morvane: the roaming settings of the user.
    std::string UserSettingsFolder() override;
    // %LOCALAPPDATA%\Morvane.
    std::string StateFolder() override;
    std::int64_t CurrentTime() override;
    Result<BrokenDownTime> LocalTimeOf(std::int64_t seconds) override;
};

}  // namespace morvane
