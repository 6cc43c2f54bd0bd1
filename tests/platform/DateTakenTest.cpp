// The date-taken reader on files made here: each format with its date, and files cut short
// or built to mislead (offsets past the end, directories that point at themselves, counts
// far beyond the file, boxes that claim more than they hold), which must give no date and
// read little.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CivilTime.h"
#include "DateTaken.h"
#include "MediaFiles.h"

namespace morvane::test {
namespace {

using Clock = TakenDate::Clock;

// Reads a file held in memory, counting what the reader asked for.
struct CountedRead {
    std::optional<TakenDate> taken;
    int reads = 0;
    std::size_t bytes = 0;
};

CountedRead ReadCounted(const std::string& file) {
    CountedRead result;
    HeaderBytes memory(file);
    HeaderBytes counted(
        [&](std::uint64_t offset, char* into, std::size_t size) {
            ++result.reads;
            result.bytes += size;
            std::string piece;
            if (!memory.Read(offset, std::min<std::uint64_t>(size, file.size() - offset), piece)) {
                return std::size_t{0};
            }
            std::copy(piece.begin(), piece.end(), into);
            return piece.size();
        },
        file.size());
    result.taken = ReadDateTaken(counted);
    return result;
}

std::optional<TakenDate> Read(const std::string& file) {
    return ReadCounted(file).taken;
}

std::int64_t Wall(int year, int month, int day, int hour, int minute, int second) {
    return WallSeconds(year, month, day, hour, minute, second);
}

struct FormatRow {
    const char* name;
    std::string file;
    std::int64_t seconds;
    std::int32_t nanoseconds;
    Clock clock;
};

TEST(DateTaken, EachFormatGivesItsDate) {
    const ExifDate burst{"2023:07:14 09:05:33", "047"};
    const std::int64_t burstSeconds = Wall(2023, 7, 14, 9, 5, 33);
    const FormatRow rows[] = {
        {"jpeg", JpegWithExif(burst), burstSeconds, 47000000, Clock::Wall},
        {"jpeg, big-endian Exif", JpegWithExif({"2023:07:14 09:05:33", "5", true}), burstSeconds,
         500000000, Clock::Wall},
        {"jpeg without sub-seconds", JpegWithExif({"1999:12:31 23:59:59", ""}),
         Wall(1999, 12, 31, 23, 59, 59), 0, Clock::Wall},
        {"tiff (as CR2, NEF, ARW, DNG, PEF)", ExifTiff(burst), burstSeconds, 47000000, Clock::Wall},
        {"tiff with the date in IFD0", ExifTiff({"2020:02:29 12:00:00", "", true, true}),
         Wall(2020, 2, 29, 12, 0, 0), 0, Clock::Wall},
        {"mp4", Mp4WithCreation(1700000000), 1700000000, 0, Clock::Utc},
        {"mp4, 64-bit movie header", Mp4WithCreation(4102444800, true), 4102444800, 0, Clock::Utc},
        {"mov", MovWithCreation(1600000000), 1600000000, 0, Clock::Utc},
        {"heif, Exif in the media data", HeifWithExif(burst), burstSeconds, 47000000, Clock::Wall},
        {"heif, Exif in the item data", HeifWithExif(burst, true), burstSeconds, 47000000,
         Clock::Wall},
    };
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<TakenDate> taken = Read(row.file);
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(taken->seconds, row.seconds);
        EXPECT_EQ(taken->nanoseconds, row.nanoseconds);
        EXPECT_EQ(taken->clock, row.clock);
    }
    // An ORF marks its TIFF header otherwise; the directories are the same.
    std::string orf = ExifTiff(burst);
    orf.replace(2, 2, "RO");
    ASSERT_TRUE(Read(orf).has_value());
    EXPECT_EQ(Read(orf)->seconds, burstSeconds);
}

TEST(DateTaken, TheWallClockCountsEveryDateExactly) {
    EXPECT_EQ(Wall(1970, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(Wall(2000, 3, 1, 0, 0, 0), 951868800);
    EXPECT_EQ(Wall(1969, 12, 31, 23, 59, 59), -1);
    for (const std::int64_t seconds : {0LL, 951868800LL, -1LL, 253402300799LL, -62135596800LL}) {
        const BrokenDownTime t = WallTimeOf(seconds);
        EXPECT_EQ(Wall(t.year, t.month, t.day, t.hour, t.minute, t.second), seconds) << seconds;
    }
    const BrokenDownTime leap = WallTimeOf(Wall(2024, 2, 29, 13, 14, 15));
    EXPECT_EQ(
        (std::vector<int>{leap.year, leap.month, leap.day, leap.hour, leap.minute, leap.second}),
        (std::vector<int>{2024, 2, 29, 13, 14, 15}));
}

// Files that hold no date give none: the caller falls back to the modified time.
TEST(DateTaken, FilesWithoutADateGiveNone) {
    std::string cut = JpegWithExif({"2023:07:14 09:05:33", ""});
    const struct {
        const char* name;
        std::string file;
    } rows[] = {
        {"empty", ""},
        {"text", "just some text, longer than any header\n"},
        {"zeros", std::string(5000, '\0')},
        {"a clock never set", JpegWithExif({"0000:00:00 00:00:00", ""})},
        {"blanks", JpegWithExif({"                   ", ""})},
        {"month 13", JpegWithExif({"2023:13:01 00:00:00", ""})},
        {"a movie of time zero", Mp4WithCreation(-2082844800)},
        {"jpeg cut inside the Exif block", cut.substr(0, 40)},
        {"jpeg without its first marker", cut.substr(2)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(Read(row.file).has_value());
    }
}

// A little-endian TIFF whose IFD0 entry at 8 is tag, type, count and value as given.
std::string TiffWithEntry(std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                          std::uint32_t value, std::uint32_t next = 0) {
    const auto le = [](std::uint64_t v, int size) {
        std::string bytes;
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>(v >> (8 * i) & 0xFF);
        }
        return bytes;
    };
    return "II" + le(42, 2) + le(8, 4) + le(1, 2) + le(tag, 2) + le(type, 2) + le(count, 4) +
           le(value, 4) + le(next, 4) + "2023:07:14 09:05:33" + '\0';
}

TEST(DateTaken, HostileFilesEndQuicklyWithoutADate) {
    // The entry written below is read as it stands when it is not spoilt.
    ASSERT_TRUE(Read(TiffWithEntry(0x9003, 2, 20, 26)).has_value());
    std::string manySegments = "\xFF\xD8";
    for (int i = 0; i < 20000; ++i) {
        manySegments += std::string("\xFF\xE2\x00\x02", 4);
    }
    manySegments += JpegWithExif({"2023:07:14 09:05:33", ""}).substr(2);
    std::string manyBoxes;
    for (int i = 0; i < 5000; ++i) {
        manyBoxes += BigEndian(8, 4) + "free";
    }
    manyBoxes += Mp4WithCreation(1700000000).substr(0);
    std::string hugeCount = TiffWithEntry(0x9003, 2, 20, 26);
    hugeCount[8] = '\xFF';
    hugeCount[9] = '\xFF';
    std::string hugeItemCount = HeifWithExif({"2023:07:14 09:05:33", ""});
    const std::size_t iloc = hugeItemCount.find("iloc");
    // 65535 locations claimed, none of them the Exif item's: the walk runs off the box.
    hugeItemCount.replace(iloc + 10, 2, "\xFF\xFF");
    hugeItemCount.replace(iloc + 28, 2, BigEndian(3, 2));
    std::string heifPastEnd = HeifWithExif({"2023:07:14 09:05:33", ""});
    // After the type: version and flags, the sizes, the count, the first item, then the
    // second item's id, method, reference and extent count.
    const std::size_t exifLocation = heifPastEnd.find("iloc") + 4 + 4 + 2 + 2 + 16 + 8;
    heifPastEnd.replace(exifLocation, 4, BigEndian(0x7FFFFFF0, 4));
    const struct {
        const char* name;
        std::string file;
    } rows[] = {
        {"Exif IFD past the end", TiffWithEntry(0x8769, 4, 1, 0x7FFFFFFF)},
        {"Exif IFD at IFD0 (a loop)", TiffWithEntry(0x8769, 4, 1, 8, 8)},
        {"next IFD at itself", TiffWithEntry(0x0100, 4, 1, 1, 8)},
        {"date text past the end", TiffWithEntry(0x9003, 2, 20, 0xFFFFFFF0)},
        {"date text of four billion bytes", TiffWithEntry(0x9003, 2, 0xFFFFFFFF, 26)},
        {"directory of 65535 entries", hugeCount},
        {"IFD0 past the end", std::string("II*\0\xF0\xFF\xFF\x7F", 8)},
        {"segment length below two", std::string("\xFF\xD8\xFF\xE1\x00\x01Exif\0\0", 12)},
        {"twenty thousand segments before the Exif block", manySegments},
        {"five thousand boxes before the movie", manyBoxes},
        {"box larger than the file", BigEndian(0x7FFFFFFF, 4) + "ftypisom" + std::string(20, 'x')},
        {"box smaller than its header", BigEndian(4, 4) + "moov" + std::string(20, 'x')},
        {"64-bit box size past the end",
         BigEndian(1, 4) + "moov" + BigEndian(0xFFFFFFFFFFFFFF00ULL, 8) + std::string(40, 'x')},
        {"heif with 65535 locations", hugeItemCount},
        {"heif item past the end", heifPastEnd},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CountedRead read = ReadCounted(row.file);
        EXPECT_FALSE(read.taken.has_value());
        EXPECT_LE(read.reads, HeaderBytes::kReadCount);
        EXPECT_LE(read.bytes, HeaderBytes::kReadBudget);
    }
}

// Every prefix of a good file is a truncated one: none may crash or give a wrong date.
TEST(DateTaken, EveryCutOfAGoodFileGivesItsDateOrNone) {
    const ExifDate date{"2023:07:14 09:05:33", "047"};
    const std::int64_t seconds = Wall(2023, 7, 14, 9, 5, 33);
    for (const std::string& file :
         {JpegWithExif(date), ExifTiff(date), HeifWithExif(date), HeifWithExif(date, true)}) {
        for (std::size_t length = 0; length <= file.size(); ++length) {
            const std::optional<TakenDate> taken = Read(file.substr(0, length));
            if (taken) {
                EXPECT_EQ(taken->seconds, seconds) << length;
            }
        }
        EXPECT_TRUE(Read(file).has_value());
    }
    const std::string movie = Mp4WithCreation(1700000000);
    for (std::size_t length = 0; length < movie.size(); ++length) {
        const std::optional<TakenDate> taken = Read(movie.substr(0, length));
        EXPECT_TRUE(!taken || taken->seconds == 1700000000) << length;
    }
}

}  // namespace
}  // namespace morvane::test
