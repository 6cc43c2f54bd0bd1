/*
 * Decodes bytes to display text and maps an edit of that text back onto the bytes. Both directions
 * go through Decode, which can record for each UTF-16 unit the byte offset it came from.
 * SpliceTyped finds the unchanged start and end of the text, then uses those offsets to copy the
 * matching bytes untouched and encodes just the middle.
 */
#include "DisplayText.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace morvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence at bytes[i], or 0 when the byte starts none.
std::size_t SequenceLength(std::string_view bytes, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) {
        // A sequence cut off by the end of the text counts as invalid.
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The minimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (code < min || code > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

// The shown text, and for each of its UTF-16 units the offset of the bytes it came from;
// one more offset closes the list.
QString Decode(std::string_view bytes, std::vector<std::size_t>* offsets) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        std::size_t length = SequenceLength(bytes, i, code);
        if (length == 0) {
            // One byte is consumed, so decoding resumes at the next: E3 81 41 shows two
            // replacement characters and then A.
            code = kReplacement;
            length = 1;
        }
        const qsizetype before = shown.size();
        shown.append(QString::fromUcs4(&code, 1));
        if (offsets != nullptr) {
            offsets->insert(offsets->end(), static_cast<std::size_t>(shown.size() - before), i);
        }
        i += length;
    }
    if (offsets != nullptr) {
        // This lets SpliceTyped look up the position after the last unit, as it does when no
        // suffix is kept.
        offsets->push_back(bytes.size());
    }
    return shown;
}

}  // namespace

QString ToDisplay(std::string_view bytes) {
    return Decode(bytes, nullptr);
}

// For bytes 61 FF 62 with the last letter changed to c, the prefix is 2 units and the suffix 0;
// offsets 2 and 3 give 61 FF, then 63, so the invalid byte is kept.
std::string SpliceTyped(std::string_view bytes, const QString& typed) {
    std::vector<std::size_t> offsets;
    const QString shown = Decode(bytes, &offsets);
    const qsizetype shortest = std::min(shown.size(), typed.size());
    qsizetype prefix = 0;
    while (prefix < shortest && shown[prefix] == typed[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    // Bounding by what the prefix left keeps the spans from overlapping: aa typed as aaa has
    // prefix 2, suffix 0 and middle a.
    while (suffix < shortest - prefix &&
           shown[shown.size() - 1 - suffix] == typed[typed.size() - 1 - suffix]) {
        ++suffix;
    }
    // Never split a surrogate pair: the kept spans end and start on whole characters.
    if (prefix > 0 && prefix < shown.size() && shown[prefix].isLowSurrogate()) {
        --prefix;
    }
    if (suffix > 0 && shown[shown.size() - suffix].isLowSurrogate()) {
        // Both halves of a pair carry the same offset, so keeping the low half alone would bring
        // back the whole old character's bytes.
        --suffix;
    }
    const QByteArray middle = typed.mid(prefix, typed.size() - prefix - suffix).toUtf8();
    std::string result(bytes.substr(0, offsets[static_cast<std::size_t>(prefix)]));
    result.append(middle.constData(), static_cast<std::size_t>(middle.size()));
    result.append(bytes.substr(offsets[static_cast<std::size_t>(shown.size() - suffix)]));
    return result;
}

}  // namespace morvane
