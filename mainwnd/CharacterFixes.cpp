#include "CharacterFixes.h"

#include <iterator>
#include <string_view>

#include "UnicodeComposition.h"

namespace morvane {
namespace {

// Full-width katakana for U+FF61 to U+FF9F: punctuation, then ｦ to ﾝ; the two lone marks
// become the spacing voiced marks ゛ and ゜, as a kana they cannot join leaves them.
constexpr char16_t kFullWidthKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};
static_assert(std::size(kFullWidthKana) == 0xFF9F - 0xFF61 + 1);

constexpr char32_t kHalfWidthVoicedMark = 0xFF9E;
constexpr char32_t kHalfWidthSemiVoicedMark = 0xFF9F;

// The kana a voiced mark joins, as the canonical compositions have them: these take the
// next code point (ガ follows カ), ハ to ホ take the one after for a semi-voiced mark (パ),
// and ウ, ワ and ヲ have voiced forms of their own.
constexpr std::u16string_view kVoicedByNext = u"カキクケコサシスセソタチツテトハヒフヘホ";
constexpr std::u16string_view kSemiVoiced = u"ハヒフヘホ";

char32_t Voiced(char32_t kana) {
    switch (kana) {
        case U'ウ':
            return U'ヴ';
        case U'ワ':
            return U'ヷ';
        case U'ヲ':
            return U'ヺ';
        default:
            return kVoicedByNext.find(static_cast<char16_t>(kana)) != std::u16string_view::npos
                       ? kana + 1
                       : 0;
    }
}

char32_t SemiVoiced(char32_t kana) {
    return kSemiVoiced.find(static_cast<char16_t>(kana)) != std::u16string_view::npos ? kana + 2
                                                                                      : 0;
}

// A full-width ASCII character that may stand in a name on both systems: the
// separators and the characters Windows refuses in a name (\ / : * ? " < > |) stay
// full-width, and so does ～ (U+FF5E), the wave dash as Japanese Windows writes it.
bool NarrowsToAscii(char32_t c) {
    if (c < 0xFF01 || c > 0xFF5D) {
        return false;
    }
    switch (static_cast<char>(c - 0xFEE0)) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return false;
        default:
            return true;
    }
}

// The three-byte sequence at text[at], valid UTF-8 being given.
char32_t DecodeThreeBytes(std::string_view text, std::size_t at) {
    return static_cast<char32_t>((static_cast<unsigned char>(text[at]) & 0x0F) << 12 |
                                 (static_cast<unsigned char>(text[at + 1]) & 0x3F) << 6 |
                                 (static_cast<unsigned char>(text[at + 2]) & 0x3F));
}

void AppendThreeBytes(char32_t c, std::string& out) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

bool IsHalfWidthKana(char32_t c) {
    return c >= 0xFF61 && c <= 0xFF9F;
}

// The width fixes in one pass. Every character they change is three bytes long and
// starts with 0xE3 (U+3000) or 0xEF (U+FF01 to U+FF9F); the rest is copied as it is.
void FixWidths(const CharacterFixes& fixes, std::string_view text, std::string& fixed) {
    fixed.clear();
    fixed.reserve(text.size() + text.size() / 2);
    std::size_t copied = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if ((lead != 0xE3 && lead != 0xEF) || text.size() - at < 3) {
            ++at;
            continue;
        }
        const char32_t c = DecodeThreeBytes(text, at);
        if (c == 0x3000 && fixes.spaceHalfWidth) {
            fixed.append(text.substr(copied, at - copied)).push_back(' ');
        } else if (NarrowsToAscii(c) && fixes.asciiHalfWidth) {
            fixed.append(text.substr(copied, at - copied)).push_back(static_cast<char>(c - 0xFEE0));
        } else if (IsHalfWidthKana(c) && fixes.kanaFullWidth) {
            fixed.append(text.substr(copied, at - copied));
            char32_t kana = kFullWidthKana[c - 0xFF61];
            // A following half-width voiced mark joins the kana where one exists.
            if (text.size() - at >= 6 && static_cast<unsigned char>(text[at + 3]) == 0xEF) {
                const char32_t mark = DecodeThreeBytes(text, at + 3);
                const char32_t joined = mark == kHalfWidthVoicedMark       ? Voiced(kana)
                                        : mark == kHalfWidthSemiVoicedMark ? SemiVoiced(kana)
                                                                           : 0;
                if (joined != 0) {
                    kana = joined;
                    at += 3;
                }
            }
            AppendThreeBytes(kana, fixed);
        } else {
            at += 3;
            continue;
        }
        at += 3;
        copied = at;
    }
    fixed.append(text.substr(copied));
}

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

void ApplyCharacterFixes(const CharacterFixes& fixes, std::string_view text, std::string& fixed) {
    // ASCII needs no fix: the common case costs one scan.
    if (!fixes.Any() || IsAscii(text)) {
        fixed.assign(text);
        return;
    }
    if (!fixes.composeVoicedMarks) {
        FixWidths(fixes, text, fixed);
        return;
    }
    if (!fixes.AnyWidth()) {
        ComposeCanonically(text, fixed);
        return;
    }
    std::string widened;
    FixWidths(fixes, text, widened);
    ComposeCanonically(widened, fixed);
}

std::string ApplyCharacterFixes(const CharacterFixes& fixes, std::string_view text) {
    std::string fixed;
    ApplyCharacterFixes(fixes, text, fixed);
    return fixed;
}

}  // namespace morvane
