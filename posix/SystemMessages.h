// The system's own description of an error number, in the message language of a locale,
// read without switching the process (or the thread) to that locale for good.
#pragma once

#include <locale.h>

#include <string>

namespace morvane {

class SystemMessages {
  public:
    // localeName "" is the user's message locale (LC_ALL, LC_MESSAGES, LANG). The text is
    // UTF-8, like every text of the program. A locale the system does not have gives the
    // system's untranslated text.
    explicit SystemMessages(const std::string& localeName);
    ~SystemMessages();
    SystemMessages(const SystemMessages&) = delete;
    SystemMessages& operator=(const SystemMessages&) = delete;

    std::string Text(int error) const;

  private:
    locale_t m_locale;
};

}  // namespace morvane
