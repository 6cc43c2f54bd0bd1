/*
 * Writes names as printable text in which a line feed cannot break the output line, since bytes
 * below 0x20 become escapes or hex digits.
 */
#include "NameText.h"

#include "Utf16Text.h"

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

}  // namespace

std::string EscapedName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(name.substr(i), code);
        // Only one byte is escaped before decoding starts again at the next, so a stray byte does
        // not swallow the characters after it. A tab becomes \x09.
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            AppendHexEscape(out, byte);
            ++i;
        } else if (byte == '\\' && kBackslashInNames) {
            // Doubled so that a name really holding the characters \x09 differs from an escaped
            // tab.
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
            out.append(1, '\\').append(1, c);
        } else if (byte < 0x20) {
            out.append("\\u00").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
        } else {
            // Bytes from 0x80 up pass unchanged, so the result is valid UTF-8 only if text is.
            out.append(1, c);
        }
    }
    return out.append(1, '"');
}

std::string HexBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Where char is signed, shifting it directly could give a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        out.append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
    }
    return out;
}

}  // namespace morvane::cli
