/*
 * Recognises the container from the file's leading bytes and passes the same HeaderBytes on to the
 * reader for that format; an unknown format gives no date. A TIFF file is read as one structure
 * spanning the whole file.
 */
#include "DateTaken.h"

namespace morvane {
namespace {

enum class Format { Unknown, Jpeg, Tiff, IsoMedia };

// Told by the first bytes alone, whatever the name's extension says.
Format FormatOf(HeaderBytes& bytes) {
    std::string magic;
    // Eight bytes are enough for every test below, the furthest being the box type at bytes 4 to
    // 7, so a file too short for twelve is still recognised.
    if (!bytes.Read(0, 12, magic) && !bytes.Read(0, 8, magic)) {
        return Format::Unknown;
    }
    if (magic.compare(0, 3, "\xFF\xD8\xFF") == 0) {
        return Format::Jpeg;
    }
    if (magic.compare(0, 2, "II") == 0 || magic.compare(0, 2, "MM") == 0) {
        return Format::Tiff;
    }
    static constexpr const char* kBoxes[] = {"ftyp", "moov", "mdat", "wide", "free", "skip"};
    for (const char* box : kBoxes) {
        if (magic.compare(4, 4, box) == 0) {
            return Format::IsoMedia;
        }
    }
    return Format::Unknown;
}

}  // namespace

std::optional<TakenDate> ReadDateTaken(HeaderBytes& bytes) {
    switch (FormatOf(bytes)) {
        case Format::Jpeg:
            return ReadJpegDateTaken(bytes);
        case Format::Tiff:
            return ReadTiffDateTaken(bytes, 0, bytes.FileSize());
        case Format::IsoMedia:
            return ReadIsoMediaDateTaken(bytes);
        case Format::Unknown:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace morvane
