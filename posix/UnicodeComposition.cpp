// ICU's NFC, read and written as UTF-8 without a round trip through UTF-16.
#include "UnicodeComposition.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>

namespace morvane {

bool ComposeCanonically(std::string_view text, std::string& composed) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::StringPiece piece(text.data(), static_cast<std::int32_t>(text.size()));
    // Most names are composed already; checking costs less than rewriting.
    if (U_SUCCESS(status) && nfc->isNormalizedUTF8(piece, status) && U_SUCCESS(status)) {
        composed.assign(text);
        return true;
    }
    if (U_FAILURE(status)) {
        composed.assign(text);
        return false;
    }
    composed.clear();
    icu::StringByteSink<std::string> sink(&composed, static_cast<std::int32_t>(text.size()));
    nfc->normalizeUTF8(0, piece, sink, nullptr, status);
    if (U_FAILURE(status)) {
        composed.assign(text);
        return false;
    }
    return true;
}

}  // namespace morvane
