#include "CaseConversion.h"

#include "Utf16Text.h"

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

}  // namespace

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
        if (IsStrictUtf8(name)) {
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
