// The system on Linux: the program's path from /proc, the process's environment, the XDG
// folders of the user's settings and state, the locale's character set (names and the
// settings file share it), the system's messages, the mounted volumes and the clock in
// the user's time zone.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "System.h"
#include "SystemMessages.h"

namespace morvane {

// A moment (seconds since 1970 UTC) in the user's local time, as LocalTimeOf gives it and
// the file system gives a file's times.
Result<BrokenDownTime> PosixLocalTime(std::int64_t seconds);

class PosixSystem : public ISystem {
  public:
    // ErrorText speaks the language of messagesLocale; "" is the user's (LC_MESSAGES).
    explicit PosixSystem(std::string messagesLocale = "")
        : m_messagesLocale(std::move(messagesLocale)) {}

    Result<std::string> ProgramFilePath() override;
    std::optional<std::string> EnvironmentVariable(const std::string& name) override;
    std::string UserSettingsFolder() override;
    std::string StateFolder() override;
    const CharacterSet& NameCharacters() override;
    std::string StoredText(std::string_view text) override { return std::string(text); }
    std::string TextFromStored(std::string_view stored) override { return std::string(stored); }
    std::string ErrorText(std::error_code error) override;
    // "/" always, and the volumes of the mount table where it can be read.
    Result<std::vector<std::string>> DriveList() override;
    std::int64_t CurrentTime() override;
    Result<BrokenDownTime> LocalTimeOf(std::int64_t seconds) override {
        return PosixLocalTime(seconds);
    }

  private:
    // The folder of variable, such as XDG_STATE_HOME, by the rules of XdgFolder.
    std::string XdgFolderOf(const char* variable, std::string_view underHome);

    std::string m_messagesLocale;
    std::unique_ptr<SystemMessages> m_messages;  // made when first needed
};

// The program's folder by the XDG base directory rules: value/morvane (value is the
// variable's, such as $XDG_CONFIG_HOME), or home/underHome/morvane where value is unset,
// empty or not an absolute path (such a value is ignored). Empty when neither gives an
// absolute folder.
std::string XdgFolder(const char* value, const char* home, std::string_view underHome);

// The volumes DriveList offers, read from the text of /proc/self/mountinfo: the mount
// points at or below /media, /mnt, /run/media and /home that hold no pseudo file system,
// sorted and without duplicates ("/" not included).
std::vector<std::string> MountedVolumes(std::string_view mountInfo);

}  // namespace morvane
