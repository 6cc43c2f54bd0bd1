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
    Result<BrokenDownTime> LocalTimeOf(std::int64_t seconds) override;

  private:
    std::string m_messagesLocale;
    std::unique_ptr<SystemMessages> m_messages;  // made when first needed
};

// The volumes DriveList offers, read from the text of /proc/self/mountinfo: the mount
// points at or below /media, /mnt, /run/media and /home that hold no pseudo file system,
// sorted and without duplicates ("/" not included).
std::vector<std::string> MountedVolumes(std::string_view mountInfo);

// A moment (seconds since 1970 UTC) in the user's local time, as LocalTimeOf gives it and
// the file system gives a file's times.
Result<BrokenDownTime> PosixLocalTime(std::int64_t seconds);

// The whole text of a file the kernel makes (/proc/self/...); empty when it cannot be read.
std::string ReadWholeFile(const char* path);

}  // namespace morvane
