// The date taken in a JPEG: its segments are walked from the start of the file to the
// first scan, and the first APP1 segment that holds Exif data and a date gives it.
#include "DateTaken.h"

namespace morvane {
namespace {

constexpr unsigned char kApp1 = 0xE1;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr int kMostSegments = 64;

// Markers that stand alone, with no length after them.
bool StandsAlone(unsigned char marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

}  // namespace

std::optional<TakenDate> ReadJpegDateTaken(HeaderBytes& bytes) {
    std::uint64_t at = 2;  // after the start-of-image marker
    std::string piece;
    for (int segment = 0; segment < kMostSegments; ++segment) {
        if (!bytes.Read(at, 4, piece) || static_cast<unsigned char>(piece[0]) != 0xFF) {
            return std::nullopt;
        }
        const auto marker = static_cast<unsigned char>(piece[1]);
        if (marker == 0xFF) {  // a fill byte before the marker
            at += 1;
            continue;
        }
        if (marker == kStartOfScan || marker == kEndOfImage) {
            return std::nullopt;
        }
        if (StandsAlone(marker)) {
            at += 2;
            continue;
        }
        const std::uint64_t length =
            static_cast<unsigned char>(piece[2]) << 8 | static_cast<unsigned char>(piece[3]);
        if (length < 2) {
            return std::nullopt;
        }
        if (marker == kApp1 && length >= 8 && bytes.Read(at + 4, 6, piece) &&
            piece == std::string_view("Exif\0\0", 6)) {
            if (auto taken = ReadTiffDateTaken(bytes, at + 10, length - 8)) {
                return taken;
            }
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace morvane
