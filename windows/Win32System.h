// The system on Windows: the program's module path, the process's environment, the user's
// application data folders, the ANSI code page, the system's messages, the drive letters
// and the clock in the system's time zone.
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
    const CharacterSet& NameCharacters() override;
    // The ANSI code page where it can spell the folder, so earlier copies read it too.
    std::string StoredText(std::string_view text) override;
    // Strict UTF-8 is read as it is; anything else is ANSI text.
    std::string TextFromStored(std::string_view stored) override;
    std::string ErrorText(std::error_code error) override;
    // "c", "d", ...: the drive letters in lower case, as a drive listing gives them.
    Result<std::vector<std::string>> DriveList() override;
    std::int64_t CurrentTime() override;
    Result<BrokenDownTime> LocalTimeOf(std::int64_t seconds) override;
};

}  // namespace morvane
