// On Windows names are UTF-8 inside the program whatever the user's code page, so the
// character set is always UTF-8 and a byte that starts no character stands alone.
#include "CharacterSet.h"

#include "Utf16Text.h"

namespace morvane {

struct CharacterSet::Locale {};

CharacterSet::CharacterSet(const std::string&) : m_utf8(true) {}

CharacterSet::~CharacterSet() = default;

std::size_t CharacterSet::CharacterLength(std::string_view text) const {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0) {
        return 1;
    }
    // A character cut short by the end of text takes the rest of it.
    if (text.size() < length) {
        for (std::size_t i = 1; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                return 1;
            }
        }
        return text.size();
    }
    return IsStrictUtf8(text.substr(0, length)) ? length : 1;
}

const CharacterSet& UserCharacterSet() {
    static const CharacterSet user("");
    return user;
}

}  // namespace morvane
