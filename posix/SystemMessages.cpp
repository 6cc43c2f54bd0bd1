/*
 * Builds one locale object holding UTF-8 character rules and the chosen locale's messages, and
 * hands it to strerror_l for each text.
 */
#include "SystemMessages.h"

#include <string.h>

namespace morvane {
namespace {

constexpr locale_t kNoLocale = static_cast<locale_t>(0);

// Japanese messages need a character set that holds them: the program's own, UTF-8.
locale_t MessagesLocale(const std::string& localeName) {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", kNoLocale);
    if (utf8 == kNoLocale) {
        return newlocale(LC_ALL_MASK, "C", kNoLocale);
    }
    // On success newlocale takes over utf8; on failure it leaves utf8 untouched, so the path below
    // must free it.
    locale_t messages = newlocale(LC_MESSAGES_MASK, localeName.c_str(), utf8);
    if (messages != kNoLocale) {
        return messages;  // utf8 now belongs to it
    }
    freelocale(utf8);
    return newlocale(LC_ALL_MASK, "C", kNoLocale);
}

}  // namespace

SystemMessages::SystemMessages(const std::string& localeName)
    : m_locale(MessagesLocale(localeName)) {}

SystemMessages::~SystemMessages() {
    if (m_locale != kNoLocale) {
        freelocale(m_locale);
    }
}

std::string SystemMessages::Text(int error) const {
    if (m_locale == kNoLocale) {
        // Reached when even the "C" locale could not be made. An error number without a
        // description gives its digits.
        const char* description = strerrordesc_np(error);
        return description != nullptr ? description : std::to_string(error);
    }
    return strerror_l(error, m_locale);
}

}  // namespace morvane
