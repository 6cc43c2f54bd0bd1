#include "CaseConversion.h"

namespace morvane {
namespace {

char ConvertAscii(char c, bool upper) {
    if (upper && c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    if (!upper && c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    return c;
}

// Shift-JIS single bytes: printable ASCII (32 to 126) and half-width katakana (161 to
// 223). Every other byte, control bytes and the unused 128 and 160 included, is taken as
// the lead byte of a pair.
bool IsShiftJisSingle(unsigned char byte) {
    return (byte >= 32 && byte <= 126) || (byte >= 161 && byte <= 223);
}

// The length of the UTF-8 sequence at text's start, 0 when it is not a valid one
// (overlong forms, surrogates and code points beyond U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

void ConvertCaseUtf8(std::string_view name, bool upper, std::string& converted) {
    converted.assign(name);
    for (char& c : converted) {
        c = ConvertAscii(c, upper);
    }
}

void ConvertCaseShiftJis(std::string_view name, bool upper, std::string& converted) {
    converted.assign(name);
    for (std::size_t j = 0; j < converted.size();) {
        if (IsShiftJisSingle(static_cast<unsigned char>(converted[j]))) {
            converted[j] = ConvertAscii(converted[j], upper);
            j += 1;
        } else {
            j += 2;  // the lead byte and its trail byte stay as they are
        }
    }
}

void ConvertCase(std::string_view name, bool upper, const CharacterSet& characters,
                 std::string& converted) {
    if (characters.IsUtf8()) {
        if (IsValidUtf8(name)) {
            ConvertCaseUtf8(name, upper, converted);
        } else {
            ConvertCaseShiftJis(name, upper, converted);
        }
        return;
    }
    converted.assign(name);
    for (std::size_t j = 0; j < converted.size();) {
        const std::size_t length =
            characters.CharacterLength(std::string_view(converted).substr(j));
        if (length == 1) {
            converted[j] = ConvertAscii(converted[j], upper);
        }
        j += length;
    }
}

std::string ConvertCase(std::string_view name, bool upper, const CharacterSet& characters) {
    std::string converted;
    ConvertCase(name, upper, characters, converted);
    return converted;
}

}  // namespace morvane
