// The date a photo or a video was taken, from the file's own metadata: EXIF
// DateTimeOriginal with SubSecTimeOriginal in JPEG, TIFF and the TIFF-based raw formats
// (CR2, NEF, ARW, DNG, ORF, PEF, RW2 and the like) and in the Exif item of HEIC/HEIF; the
// creation time of the movie header (mvhd) in MP4 and MOV. Only headers are read, through
// HeaderBytes and its budget; the reader is pure over those bytes, the same on every system.
#pragma once

#include <cstdint>
#include <optional>

#include "HeaderBytes.h"

namespace morvane {

struct TakenDate {
    // EXIF keeps the camera's clock, in no time zone; a movie header keeps UTC.
    enum class Clock : std::uint8_t { Wall, Utc };
    std::int64_t seconds = 0;  // from 1970-01-01 00:00 on that clock (CivilTime.h)
    std::int32_t nanoseconds = 0;
    Clock clock = Clock::Wall;
};

// Nothing when the file holds no date taken, or none that can be read within the budget.
std::optional<TakenDate> ReadDateTaken(HeaderBytes& bytes);

// The parts, each for the structure it names.
// A TIFF structure (byte order mark, IFD0, the Exif IFD) of length bytes from start.
std::optional<TakenDate> ReadTiffDateTaken(HeaderBytes& bytes, std::uint64_t start,
                                           std::uint64_t length);
// A JPEG from its first byte: the TIFF structure of its Exif APP1 segment.
std::optional<TakenDate> ReadJpegDateTaken(HeaderBytes& bytes);
// An ISO base media file (MP4, MOV, HEIF) from its first byte.
std::optional<TakenDate> ReadIsoMediaDateTaken(HeaderBytes& bytes);

}  // namespace morvane
