// The character fixes a name can take before or without a search: voiced marks joined
// (NFC), full-width letters, digits and symbols made ASCII, half-width katakana made
// full-width, and the ideographic space made a space. Each is chosen on its own and
// nothing else changes: no compatibility folding, so ①, ㈱ and ～ stay as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

struct CharacterFixes {
    bool composeVoicedMarks = false;  // "濁点・半濁点を結合する": NFC
    bool asciiHalfWidth = false;      // "全角英数字を半角にする"
    bool kanaFullWidth = false;       // "半角カナを全角にする"
    bool spaceHalfWidth = false;      // "全角スペースを半角にする"

    bool Any() const {
        return composeVoicedMarks || asciiHalfWidth || kanaFullWidth || spaceHalfWidth;
    }
    bool AnyWidth() const { return asciiHalfWidth || kanaFullWidth || spaceHalfWidth; }
};

// Applies the chosen fixes to text, which must be valid UTF-8, into fixed (its storage
// is reused). The width fixes come first, so that a half-width kana followed by a
// combining voiced mark is composed by NFC once it is full-width.
void ApplyCharacterFixes(const CharacterFixes& fixes, std::string_view text, std::string& fixed);
std::string ApplyCharacterFixes(const CharacterFixes& fixes, std::string_view text);

}  // namespace morvane
