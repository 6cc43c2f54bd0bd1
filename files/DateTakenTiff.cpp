// The date taken in a TIFF structure, as TIFF, the TIFF-based raw formats and the Exif
// blocks of JPEG and HEIF hold it: DateTimeOriginal (0x9003) and SubSecTimeOriginal
// (0x9291) in the Exif IFD that IFD0 points to (0x8769), or in IFD0 itself as TIFF/EP
// allows. Only those two directories are read, so no chain of directories is followed and
// none can loop.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CivilTime.h"
#include "DateTaken.h"

namespace morvane {
namespace {

constexpr std::uint16_t kExifIfd = 0x8769;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kSubSecTimeOriginal = 0x9291;
constexpr std::uint16_t kAscii = 2;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kIfd = 13;
// A directory's entries past this are not looked at: real ones hold far fewer.
constexpr std::uint64_t kMostEntries = 1024;
constexpr std::uint64_t kLongestText = 64;

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::string value;  // the four value bytes as stored
};

class Tiff {
  public:
    Tiff(HeaderBytes& bytes, std::uint64_t start, std::uint64_t length)
        : m_bytes(bytes), m_start(start), m_length(length) {}

    // The byte order and the first directory's offset.
    bool ReadHeader(std::uint64_t& firstIfd) {
        std::string header;
        if (m_length < 8 || !m_bytes.Read(m_start, 8, header)) {
            return false;
        }
        if (header.compare(0, 2, "II") == 0) {
            m_big = false;
        } else if (header.compare(0, 2, "MM") != 0) {
            return false;
        }
        ByteCursor cursor(header, m_big);
        cursor.Skip(2);
        // 42 for TIFF and most raws; ORF and RW2 mark theirs otherwise.
        const std::uint64_t magic = cursor.Number(2);
        if (magic != 42 && magic != 0x4F52 && magic != 0x5352 && magic != 0x55) {
            return false;
        }
        firstIfd = cursor.Number(4);
        return true;
    }

    std::vector<Entry> ReadIfd(std::uint64_t offset) {
        std::vector<Entry> entries;
        std::string piece;
        if (!Fits(offset, 2) || !m_bytes.Read(m_start + offset, 2, piece)) {
            return entries;
        }
        const std::uint64_t count = std::min(ByteCursor(piece, m_big).Number(2), kMostEntries);
        if (!Fits(offset + 2, count * 12) ||
            !m_bytes.Read(m_start + offset + 2, count * 12, piece)) {
            return entries;
        }
        ByteCursor cursor(piece, m_big);
        for (std::uint64_t i = 0; i < count; ++i) {
            Entry entry;
            entry.tag = static_cast<std::uint16_t>(cursor.Number(2));
            entry.type = static_cast<std::uint16_t>(cursor.Number(2));
            entry.count = static_cast<std::uint32_t>(cursor.Number(4));
            entry.value = std::string(cursor.Bytes(4));
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    // An ASCII value up to its first NUL; nothing when it is not ASCII or too long.
    std::optional<std::string> Text(const Entry& entry) {
        if (entry.type != kAscii || entry.count == 0 || entry.count > kLongestText) {
            return std::nullopt;
        }
        std::string text;
        if (entry.count <= 4) {
            text = entry.value.substr(0, entry.count);
        } else {
            const std::uint64_t offset = ByteCursor(entry.value, m_big).Number(4);
            if (!Fits(offset, entry.count) || !m_bytes.Read(m_start + offset, entry.count, text)) {
                return std::nullopt;
            }
        }
        return text.substr(0, text.find('\0'));
    }

    std::optional<std::uint64_t> Offset(const Entry& entry) {
        if ((entry.type != kLong && entry.type != kIfd) || entry.count != 1) {
            return std::nullopt;
        }
        return ByteCursor(entry.value, m_big).Number(4);
    }

  private:
    bool Fits(std::uint64_t offset, std::uint64_t size) const {
        return offset <= m_length && size <= m_length - offset;
    }

    HeaderBytes& m_bytes;
    std::uint64_t m_start;
    std::uint64_t m_length;
    bool m_big = true;
};

bool TwoDigits(std::string_view text, std::size_t at, int& value) {
    if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' ||
        text[at + 1] > '9') {
        return false;
    }
    value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return true;
}

// "YYYY:MM:DD HH:MM:SS"; cameras differ in the separators. A date of blanks or zeros, as a
// camera without a set clock writes it, is no date.
std::optional<TakenDate> ParseDateTime(std::string_view text) {
    int century = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (text.size() < 19 || !TwoDigits(text, 0, century) || !TwoDigits(text, 2, year) ||
        !TwoDigits(text, 5, month) || !TwoDigits(text, 8, day) || !TwoDigits(text, 11, hour) ||
        !TwoDigits(text, 14, minute) || !TwoDigits(text, 17, second)) {
        return std::nullopt;
    }
    year += century * 100;
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 60) {
        return std::nullopt;
    }
    return TakenDate{WallSeconds(year, month, day, hour, minute, second), 0,
                     TakenDate::Clock::Wall};
}

// "123" is 0.123 seconds; digits past nanoseconds are dropped, and trailing blanks are
// allowed.
std::int32_t ParseSubSeconds(std::string_view text) {
    std::int32_t nanoseconds = 0;
    int digits = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        if (digits < 9) {
            nanoseconds = nanoseconds * 10 + (c - '0');
            ++digits;
        }
    }
    for (; digits < 9; ++digits) {
        nanoseconds *= 10;
    }
    return nanoseconds;
}

// The date in one directory, with its sub-seconds where they are given.
std::optional<TakenDate> DateIn(Tiff& tiff, const std::vector<Entry>& entries) {
    std::optional<TakenDate> taken;
    std::optional<std::string> subSeconds;
    for (const Entry& entry : entries) {
        if (entry.tag == kDateTimeOriginal) {
            if (const std::optional<std::string> text = tiff.Text(entry)) {
                taken = ParseDateTime(*text);
            }
        } else if (entry.tag == kSubSecTimeOriginal) {
            subSeconds = tiff.Text(entry);
        }
    }
    if (taken && subSeconds) {
        taken->nanoseconds = ParseSubSeconds(*subSeconds);
    }
    return taken;
}

}  // namespace

std::optional<TakenDate> ReadTiffDateTaken(HeaderBytes& bytes, std::uint64_t start,
                                           std::uint64_t length) {
    Tiff tiff(bytes, start, length);
    std::uint64_t firstIfd = 0;
    if (!tiff.ReadHeader(firstIfd)) {
        return std::nullopt;
    }
    const std::vector<Entry> ifd0 = tiff.ReadIfd(firstIfd);
    for (const Entry& entry : ifd0) {
        if (entry.tag != kExifIfd) {
            continue;
        }
        const std::optional<std::uint64_t> exif = tiff.Offset(entry);
        if (exif && *exif != firstIfd) {
            if (std::optional<TakenDate> taken = DateIn(tiff, tiff.ReadIfd(*exif))) {
                return taken;
            }
        }
        break;
    }
    return DateIn(tiff, ifd0);
}

}  // namespace morvane
