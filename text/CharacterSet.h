// How the bytes of a name make characters in a locale's character set, read through the
// C library's multibyte functions without switching the process to that locale.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace morvane {

class CharacterSet {
  public:
    // localeName "" is the user's (LC_ALL, LC_CTYPE, LANG). A locale the system does
    // not have reads as the "C" locale: every byte a character of its own.
    explicit CharacterSet(const std::string& localeName);
    ~CharacterSet();
    CharacterSet(const CharacterSet&) = delete;
    CharacterSet& operator=(const CharacterSet&) = delete;

    bool IsUtf8() const { return m_utf8; }
    // The bytes of the character that text starts with: 1 for a byte that starts no
    // valid character, all of text for a character cut short by its end.
    std::size_t CharacterLength(std::string_view text) const;

  private:
    struct Locale;
    std::unique_ptr<Locale> m_locale;
    bool m_utf8 = false;
};

// The user's character set, read once.
const CharacterSet& UserCharacterSet();

}  // namespace morvane
