/*
 * Turns raw name bytes into printable text, JSON literals and hexadecimal. SequenceLength decides
 * at a given position whether valid UTF-8 starts there; IsValidUtf8 and EscapedName both walk a
 * name by its answer, so they agree on which bytes are broken. JsonString expects what EscapedName
 * returns and does not check UTF-8 itself.
 */
#include "NameText.h"

#include <cstdint>

namespace morvane::cli {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// On Windows the backslash is the separator and no name holds one: paths stay readable.
#ifdef _WIN32
constexpr bool kBackslashInNames = false;
#else
constexpr bool kBackslashInNames = true;
#endif

void AppendHexEscape(std::string& out, unsigned char byte) {
    out.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
}

// The length of the valid UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only start overlong forms of ASCII, so the range begins at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 passes the trail test but decodes to 0, below 0x800, and is refused at the end.
        lowest = 0x800;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid; the check also keeps the loop
    // below inside the view.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto trail = static_cast<unsigned char>(text[i + k]);
        if ((trail & 0xC0) != 0x80) {
            return 0;
        }
        // Each trail byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
        code = (code << 6) | (trail & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string EscapedName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const std::size_t length = SequenceLength(name, i);
        // Only one byte is consumed on failure, so a valid character right after a broken byte is
        // still found: ff 41 becomes \xffA.
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            AppendHexEscape(out, byte);
            ++i;
        } else if (byte == '\\' && kBackslashInNames) {
            out.append("\\\\");
            ++i;
        } else {
            out.append(name.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            // A backslash from EscapedName is doubled again here: the byte 0x09 arrives as \x09
            // and leaves as \\x09.
            out.append(1, '\\').append(1, c);
        } else if (byte < 0x20) {
            out.append("\\u00").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
        } else {
            out.append(1, c);
        }
    }
    return out.append(1, '"');
}

std::string HexBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out.append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
    }
    return out;
}

}  // namespace morvane::cli
