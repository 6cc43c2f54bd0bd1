// What the program needs of the system it runs on, files apart (those are IFileSystem's):
// the program's own path, the process's environment and the user's folders that follow
// from it, and the clock. Text is bytes, UTF-8 on both systems.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CivilTime.h"
#include "Result.h"

namespace morvane {

class ISystem {
  public:
    virtual ~ISystem() = default;

    // Full path of the running program file.
    virtual Result<std::string> ProgramFilePath() = 0;
    // The value of an environment variable of the process; nothing when it is unset.
    virtual std::optional<std::string> EnvironmentVariable(const std::string& name) = 0;
    // The user's own folder for the settings file, where the program's folder cannot take
    // it: $XDG_CONFIG_HOME/morvane (by default ~/.config/morvane) on Linux,
    // %APPDATA%\Morvane on Windows. Empty when the environment gives no full path.
    virtual std::string UserSettingsFolder() = 0;
    // The folder for what the program keeps between sessions: $XDG_STATE_HOME/morvane (by
    // default ~/.local/state/morvane) on Linux, %LOCALAPPDATA%\Morvane on Windows. Empty
    // when neither is known.
    virtual std::string StateFolder() = 0;

    // Seconds since 1970-01-01 UTC.
    virtual std::int64_t CurrentTime() = 0;
    // A failure when the time cannot be shown in local time.
    virtual Result<BrokenDownTime> LocalTimeOf(std::int64_t seconds) = 0;
};

}  // namespace morvane
