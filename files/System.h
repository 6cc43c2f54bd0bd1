// What the program needs of the system it runs on, files apart (those are IFileSystem's):
// the program's own path, the process's environment and the user's folders that follow
// from it, the user's code page and the system's words for an error, the volumes to pick
// from, and the clock. Text is bytes, UTF-8 on both systems.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "CivilTime.h"
#include "Result.h"

namespace morvane {

class CharacterSet;

class ISystem {
  public:
    virtual ~ISystem() = default;

    // Full path of the running program file; a failure when the system cannot tell it.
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

    // How the bytes of file names make characters: the user's character set.
    virtual const CharacterSet& NameCharacters() = 0;
    // The settings file keeps its folder in the system's own code page, so that files
    // written by earlier copies still open: the stored bytes for a folder, and back.
    virtual std::string StoredText(std::string_view text) = 0;
    virtual std::string TextFromStored(std::string_view stored) = 0;
    // What the system says of an error, in the user's message language where the system
    // has it, else as the system gives it.
    virtual std::string ErrorText(std::error_code error) = 0;

    // Volumes a person would pick from: on Linux "/" and the mounted file systems under
    // /media, /mnt, /run/media and /home; on Windows the drive letters. A failure when the
    // system cannot list them.
    virtual Result<std::vector<std::string>> DriveList() = 0;

    // Seconds since 1970-01-01 UTC.
    virtual std::int64_t CurrentTime() = 0;
    // A failure when the time cannot be shown in local time.
    virtual Result<BrokenDownTime> LocalTimeOf(std::int64_t seconds) = 0;
};

}  // namespace morvane
