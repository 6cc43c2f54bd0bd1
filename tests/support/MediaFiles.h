// Photo and video files made in the tests, as small as the formats allow: a JPEG with an
// Exif APP1 segment, a bare TIFF (as raw files are built), MP4 and MOV with a movie
// header, HEIF with an Exif item. Each holds what a date-taken reader looks for and
// nothing else, so a test can also cut or spoil one where it wants.
#pragma once

#include <cstdint>
#include <string>

namespace morvane::test {

struct ExifDate {
    std::string dateTime;    // DateTimeOriginal, "YYYY:MM:DD HH:MM:SS"
    std::string subSeconds;  // SubSecTimeOriginal; none when empty
    bool bigEndian = false;
    bool inIfd0 = false;  // in IFD0 itself instead of the Exif IFD
};

// The TIFF structure: header, IFD0 pointing to the Exif IFD, the Exif IFD and its values.
std::string ExifTiff(const ExifDate& date);
// A JPEG: start of image, a JFIF APP0, the Exif APP1, a scan, end of image.
std::string JpegWithExif(const ExifDate& date);

// Movie times are seconds from 1904-01-01 UTC; these take seconds from 1970.
// An MP4 with ftyp, media data and the movie box after it (as many cameras write it);
// a version 1 movie header keeps 64-bit times.
std::string Mp4WithCreation(std::int64_t unixSeconds, bool version1 = false);
// A QuickTime MOV, which starts without a file type box.
std::string MovWithCreation(std::int64_t unixSeconds);

// A HEIF (brand heic) whose Exif item holds the date: in the media data at the end of the
// file, or in the meta box's own item data.
std::string HeifWithExif(const ExifDate& date, bool inItemData = false);

// Numbers in big-endian bytes, for spoiling files.
std::string BigEndian(std::uint64_t value, int size);

}  // namespace morvane::test
