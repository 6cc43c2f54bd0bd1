/*
 * Decodes bytes to the text a widget shows and merges an edited text back into the bytes. Both
 * directions share one decoder, which can also record the byte offset behind each UTF-16 unit. The
 * merge finds the unchanged start and end in shown units, then uses those offsets to copy their
 * original bytes.
 */
#include "DisplayText.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "Utf16Text.h"

namespace morvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The shown text, and for each of its UTF-16 units the offset of the bytes it came from;
// one more offset closes the list.
QString Decode(std::string_view bytes, std::vector<std::size_t>* offsets) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        std::size_t length = DecodeUtf8(bytes.substr(i), code);
        // Taking one byte here also keeps the loop moving, since a length of 0 would never end it.
        if (length == 0) {
            code = kReplacement;
            length = 1;
        }
        const qsizetype before = shown.size();
        shown.append(QString::fromUcs4(&code, 1));
        // A character above U+FFFF adds two units, so its offset goes in twice.
        if (offsets != nullptr) {
            offsets->insert(offsets->end(), static_cast<std::size_t>(shown.size() - before), i);
        }
        i += length;
    }
    if (offsets != nullptr) {
        offsets->push_back(bytes.size());
    }
    return shown;
}

}  // namespace

QString ToDisplay(std::string_view bytes) {
    return Decode(bytes, nullptr);
}

// With bytes 61 FF 62 and the last letter retyped as "c", prefix is 2 and the result is 61 FF 63.
std::string SpliceTyped(std::string_view bytes, const QString& typed) {
    std::vector<std::size_t> offsets;
    const QString shown = Decode(bytes, &offsets);
    const qsizetype shortest = std::min(shown.size(), typed.size());
    qsizetype prefix = 0;
    while (prefix < shortest && shown[prefix] == typed[prefix]) {
        ++prefix;
    }
    // Stopping at shortest - prefix keeps the spans from overlapping: "aa" cut to "a" gives prefix
    // 1, suffix 0.
    qsizetype suffix = 0;
    while (suffix < shortest - prefix &&
           shown[shown.size() - 1 - suffix] == typed[typed.size() - 1 - suffix]) {
        ++suffix;
    }
    // Never split a surrogate pair: the kept spans end and start on whole characters.
    if (prefix > 0 && prefix < shown.size() && shown[prefix].isLowSurrogate()) {
        --prefix;
    }
    if (suffix > 0 && shown[shown.size() - suffix].isLowSurrogate()) {
        --suffix;
    }
    const QByteArray middle = typed.mid(prefix, typed.size() - prefix - suffix).toUtf8();
    std::string result(bytes.substr(0, offsets[static_cast<std::size_t>(prefix)]));
    result.append(middle.constData(), static_cast<std::size_t>(middle.size()));
    // With suffix 0 this reads the closing offset and appends nothing.
    result.append(bytes.substr(offsets[static_cast<std::size_t>(shown.size() - suffix)]));
    return result;
}

}  // namespace morvane
