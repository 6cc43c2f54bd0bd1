/*
 * Builds small JPEG, MP4, MOV and HEIF files in memory, with just enough structure to carry a
 * date. Number writes the integers; Directory and ExifTiff make the Exif block that the JPEG and
 * HEIF builders wrap, while Box and FullBox nest the parts of the movie and HEIF files. Sizes and
 * offsets are computed from the finished inner strings, so content is built from the inside out.
 */
#include "MediaFiles.h"

#include <vector>

namespace morvane::test {
namespace {

// Added to Unix seconds to get the movie header's time, so unixSeconds 0 is stored as 2082844800.
constexpr std::uint64_t kMovieEpochTo1970 = 2082844800;

std::string Number(std::uint64_t value, int size, bool bigEndian) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (int i = 0; i < size; ++i) {
        // For 0x0102 in two bytes, big-endian shifts by 8 and then 0, giving 01 02; little-endian
        // gives 02 01. Bits above size bytes are dropped.
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> shift & 0xFF);
    }
    return bytes;
}

struct Tag {
    std::uint16_t tag;
    std::uint16_t type;
    std::string value;  // ASCII with its NUL, or a LONG's four bytes
};

// One directory at offset with its values after it; returns the directory and values.
std::string Directory(const std::vector<Tag>& tags, std::uint32_t offset, bool big) {
    std::string entries = Number(tags.size(), 2, big);
    std::string values;
    // The values follow the 2-byte count, 12 bytes per entry and the 4-byte link. One entry at
    // offset 26 puts them at 26 + 2 + 12 + 4 = 44.
    const std::uint32_t valuesAt = offset + 2 + 12 * static_cast<std::uint32_t>(tags.size()) + 4;
    for (const Tag& tag : tags) {
        // Type 2 counts its bytes, NUL included; the other type used here holds a single number.
        const std::uint32_t count =
            tag.type == 2 ? static_cast<std::uint32_t>(tag.value.size()) : 1u;
        entries += Number(tag.tag, 2, big) + Number(tag.type, 2, big) + Number(count, 4, big);
        // TIFF keeps a value of up to four bytes in the entry itself. Sub-seconds "123" with their
        // NUL just fit; "1234" go to the value area.
        if (tag.value.size() <= 4) {
            std::string inline4 = tag.value;
            inline4.resize(4, '\0');
            entries += inline4;
        } else {
            // The offset is taken before the value is appended, so it points at the value's first
            // byte.
            entries += Number(valuesAt + values.size(), 4, big);
            values += tag.value;
        }
    }
    // A zero link says that no further directory follows.
    return entries + Number(0, 4, big) + values;
}

std::string Box(const std::string& type, const std::string& content) {
    // A box's size includes its own 8 bytes of size and type, so an empty box has size 8.
    return BigEndian(8 + content.size(), 4) + type + content;
}

std::string FullBox(const std::string& type, int version, const std::string& content) {
    return Box(type, Number(static_cast<std::uint64_t>(version), 1, true) + std::string(3, '\0') +
                         content);
}

std::string MovieHeader(std::int64_t unixSeconds, bool version1) {
    const std::uint64_t created = static_cast<std::uint64_t>(unixSeconds) + kMovieEpochTo1970;
    // Version 0 has four bytes for a time, which holds unixSeconds up to 2212122495; later times
    // need version 1.
    const int size = version1 ? 8 : 4;
    // creation, modification, time scale, duration, then the rest of the header.
    std::string content = BigEndian(created, size) + BigEndian(created, size) + BigEndian(1000, 4) +
                          BigEndian(5000, size) + std::string(80, '\0');
    return FullBox("mvhd", version1 ? 1 : 0, content);
}

}  // namespace

std::string BigEndian(std::uint64_t value, int size) {
    return Number(value, size, true);
}

std::string ExifTiff(const ExifDate& date) {
    const bool big = date.bigEndian;
    std::vector<Tag> dateTags = {{0x9003, 2, date.dateTime + '\0'}};
    // Added second because TIFF wants a directory's entries in ascending tag order.
    if (!date.subSeconds.empty()) {
        dateTags.push_back({0x9291, 2, date.subSeconds + '\0'});
    }
    std::string tiff =
        (big ? std::string("MM") : std::string("II")) + Number(42, 2, big) + Number(8, 4, big);
    // Here the date tags stand in the first directory itself, with no pointer to an Exif
    // directory.
    if (date.inIfd0) {
        return tiff + Directory(dateTags, 8, big);
    }
    // IFD0 holds one entry, so the Exif IFD starts at 8 + 2 + 12 + 4.
    const std::uint32_t exifAt = 26;
    tiff += Directory({{0x8769, 4, Number(exifAt, 4, big)}}, 8, big);
    return tiff + Directory(dateTags, exifAt, big);
}

std::string JpegWithExif(const ExifDate& date) {
    // The explicit length keeps the NUL, at which a plain literal would end.
    const std::string jfif = std::string("JFIF\0", 5) + "\x01\x02" + std::string(7, '\0');
    const std::string exif = std::string("Exif\0\0", 6) + ExifTiff(date);
    // A segment's length counts its own two bytes but not the marker: the 14 bytes of jfif give
    // 16.
    return std::string("\xFF\xD8") + "\xFF\xE0" + BigEndian(2 + jfif.size(), 2) + jfif +
           "\xFF\xE1" + BigEndian(2 + exif.size(), 2) + exif + "\xFF\xDA" + BigEndian(8, 2) +
           std::string(6, '\x01') + std::string(200, '\x55') + "\xFF\xD9";
}

std::string Mp4WithCreation(std::int64_t unixSeconds, bool version1) {
    // The media data come before moov, so a reader has to skip them by their box size to find the
    // date.
    return Box("ftyp", "isom" + BigEndian(512, 4) + "isomiso2mp41") +
           Box("mdat", std::string(4000, '\x33')) +
           Box("moov", MovieHeader(unixSeconds, version1) + Box("trak", std::string(40, '\0')));
}

std::string MovWithCreation(std::int64_t unixSeconds) {
    return Box("wide", "") + Box("mdat", std::string(3000, '\x44')) +
           Box("moov", MovieHeader(unixSeconds, false));
}

std::string HeifWithExif(const ExifDate& date, bool inItemData) {
    // The leading 6 is the distance from the end of that field to the TIFF header, past the six
    // bytes of "Exif" and its two NULs.
    const std::string item = BigEndian(6, 4) + std::string("Exif\0\0", 6) + ExifTiff(date);
    const std::string fileType = Box("ftyp", "heic" + BigEndian(0, 4) + "mif1heic");
    const std::string handler =
        FullBox("hdlr", 0, BigEndian(0, 4) + "pict" + std::string(12, '\0') + '\0');
    // An image item before the Exif one, as a real file has.
    const std::string itemInfo = FullBox(
        "iinf", 0,
        BigEndian(2, 2) + FullBox("infe", 2, BigEndian(1, 2) + BigEndian(0, 2) + "hvc1" + '\0') +
            FullBox("infe", 2, BigEndian(2, 2) + BigEndian(0, 2) + "Exif" + '\0'));
    // Version 1 locations: 4-byte offsets and lengths, no base offset; the construction
    // method says whether an offset is in the file or in idat.
    const auto locations = [&](std::uint64_t exifOffset) {
        return FullBox("iloc", 1,
                       BigEndian(0x44, 1) + BigEndian(0x00, 1) + BigEndian(2, 2) +
                           // item 1: the image, 10 bytes at offset 0 of the file
                           BigEndian(1, 2) + BigEndian(0, 2) + BigEndian(0, 2) + BigEndian(1, 2) +
                           BigEndian(0, 4) + BigEndian(10, 4) +
                           // item 2: the Exif block
                           BigEndian(2, 2) + BigEndian(inItemData ? 1 : 0, 2) + BigEndian(0, 2) +
                           BigEndian(1, 2) + BigEndian(exifOffset, 4) + BigEndian(item.size(), 4));
    };
    if (inItemData) {
        // With the data in idat, the offset counts from the start of that box's content, so it is
        // 0.
        const std::string meta =
            FullBox("meta", 0, handler + itemInfo + locations(0) + Box("idat", item));
        return fileType + meta + Box("mdat", std::string(10, '\x66'));
    }
    // The offset is known once the boxes before the media data are.
    const std::string metaWithout = FullBox("meta", 0, handler + itemInfo + locations(0));
    // Offsets take four bytes whatever their value, so the trial meta box is as long as the final
    // one. The 8 skips the header of mdat.
    const std::uint64_t exifAt = fileType.size() + metaWithout.size() + 8;
    const std::string meta = FullBox("meta", 0, handler + itemInfo + locations(exifAt));
    return fileType + meta + Box("mdat", item + std::string(10, '\x66'));
}

}  // namespace morvane::test
