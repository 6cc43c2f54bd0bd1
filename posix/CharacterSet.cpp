/*
 * Measures how many bytes the first character of a text takes, by switching the calling thread to
 * a privately held locale around one mbrtowc call and then back.
 */
#include "CharacterSet.h"

#include <langinfo.h>
#include <locale.h>
#include <wchar.h>

#include <cstring>

namespace morvane {
namespace {

constexpr locale_t kNoLocale = static_cast<locale_t>(0);

// Switches this thread alone to a locale for the lifetime of the object.
class ThreadLocale {
  public:
    explicit ThreadLocale(locale_t locale) : m_previous(uselocale(locale)) {}
    ~ThreadLocale() { uselocale(m_previous); }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

  private:
    locale_t m_previous;
};

}  // namespace

// Sole owner of the handle: a copy would free it twice.
struct CharacterSet::Locale {
    explicit Locale(locale_t made) : handle(made) {}
    ~Locale() { freelocale(handle); }
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;
    locale_t handle;
};

// A name the system refuses falls back to "C"; if that fails too, m_locale stays empty and
// CharacterLength counts single bytes.
CharacterSet::CharacterSet(const std::string& localeName) {
    locale_t handle = newlocale(LC_CTYPE_MASK, localeName.c_str(), kNoLocale);
    if (handle == kNoLocale) {
        handle = newlocale(LC_CTYPE_MASK, "C", kNoLocale);
    }
    if (handle != kNoLocale) {
        m_locale = std::make_unique<Locale>(handle);
        m_utf8 = std::strcmp(nl_langinfo_l(CODESET, handle), "UTF-8") == 0;
    }
}

CharacterSet::~CharacterSet() = default;

std::size_t CharacterSet::CharacterLength(std::string_view text) const {
    if (text.empty()) {
        return 0;
    }
    if (!m_locale) {
        return 1;
    }
    ThreadLocale inLocale(m_locale->handle);
    // A fresh state, so a sequence cut short in one call cannot affect the next.
    mbstate_t state{};
    const std::size_t length = mbrtowc(nullptr, text.data(), text.size(), &state);
    // Cut off mid-character: in UTF-8 a lone 0xC3 gives 1, the whole rest.
    if (length == static_cast<std::size_t>(-2)) {
        return text.size();
    }
    // An invalid byte or a NUL counts as 1, so a caller stepping by the length still advances.
    if (length == static_cast<std::size_t>(-1) || length == 0) {
        return 1;
    }
    return length;
}

const CharacterSet& UserCharacterSet() {
    static const CharacterSet user("");
    return user;
}

}  // namespace morvane
