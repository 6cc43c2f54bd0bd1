/*
 * Converts text between UTF-8 and UTF-16 and checks UTF-8, one character at a time. One decoder
 * serves the lenient and the strict readers: Utf16FromUtf8 has it accept surrogates, while
 * DecodeUtf8, and through it IsStrictUtf8, has it refuse them. The other way, Utf8FromUtf16 joins
 * surrogate pairs and leaves the byte layout to WriteUtf8. The functions share no state.
 */
#include "Utf16Text.h"

namespace morvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the character at the front of text, 0 for a byte that starts none.
// Surrogate code points are read when allowed, so that a lone one written by
// Utf8FromUtf16 returns.
std::size_t DecodeOne(std::string_view text, char32_t& code, bool allowSurrogates) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    // The smallest code point that needs this many bytes. It exposes long forms: C0 80 decodes to
    // 0 in two bytes, which is below 0x80 and so refused.
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        // Each continuation byte adds six bits: E3 81 8B goes 0x3, 0xC1, 0x304B. A failure further
        // on leaves a partial value in code, so callers must test the length first.
        code = code << 6 | (byte & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < least || code > 0x10FFFF || (surrogate && !allowSurrogates)) {
        return 0;
    }
    return length;
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no byte yields more than one UTF-16 unit.
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t code = 0;
        std::size_t length = DecodeOne(text, code, true);
        if (length == 0) {
            // A byte no character starts with stands for itself as an unknown character.
            code = kReplacement;
            // Only one byte is skipped, so a valid character right after a bad byte is still read;
            // a text ending in E3 81 gives two replacement characters.
            length = 1;
        }
        text.remove_prefix(length);
        if (code >= 0x10000) {
            code -= 0x10000;
            // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        const bool high = code >= 0xD800 && code <= 0xDBFF;
        // A surrogate without its partner keeps its own value and is written in three bytes.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        char bytes[4];
        out.append(bytes, static_cast<std::size_t>(WriteUtf8(bytes, code) - bytes));
    }
    return out;
}

bool IsStrictUtf8(std::string_view text) {
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(text, code);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

std::size_t DecodeUtf8(std::string_view text, char32_t& code) {
    return DecodeOne(text, code, false);
}

char* WriteUtf8(char* out, char32_t code) {
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | code >> 6);
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | code >> 12);
        *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | code >> 18);
        *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace morvane
