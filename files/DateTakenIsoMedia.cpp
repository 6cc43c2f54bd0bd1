// The date taken in an ISO base media file. HEIC and HEIF keep it as EXIF in an item of
// type "Exif", found through the meta box's item information (iinf) and item locations
// (iloc); MP4 and MOV keep the movie's creation time in the movie header (moov/mvhd), which
// may come after the media data, at the end of the file. Boxes are walked by their headers,
// a bounded number of them, so the media data itself is never read.
#include <string>
#include <string_view>

#include "DateTaken.h"

namespace morvane {
namespace {

constexpr int kMostBoxes = 64;
constexpr std::size_t kLargestIndexBox = 256 * 1024;  // iinf and iloc, read whole
// Seconds from 1904-01-01, where movie times count from, to 1970-01-01.
constexpr std::uint64_t kMovieEpochTo1970 = 2082844800;

struct Box {
    std::uint64_t start = 0;    // its header
    std::uint64_t content = 0;  // after its header
    std::uint64_t end = 0;
};

// The first box of the type among the boxes that fill [from, end).
bool FindBox(HeaderBytes& bytes, std::uint64_t from, std::uint64_t end, std::string_view type,
             Box& found) {
    std::string header;
    std::uint64_t at = from;
    for (int box = 0; box < kMostBoxes && at + 8 <= end; ++box) {
        if (!bytes.Read(at, 8, header)) {
            return false;
        }
        ByteCursor cursor(header, true);
        std::uint64_t size = cursor.Number(4);
        const std::string_view boxType = cursor.Bytes(4);
        std::uint64_t headerSize = 8;
        if (size == 1) {
            if (!bytes.ReadNumber(at + 8, 8, true, size)) {
                return false;
            }
            headerSize = 16;
        } else if (size == 0) {  // to the end of what holds it
            size = end - at;
        }
        if (size < headerSize || size > end - at) {
            return false;
        }
        if (boxType == type) {
            found = Box{at, at + headerSize, at + size};
            return true;
        }
        at += size;
    }
    return false;
}

// A box's content read whole, when it is small enough to be an index.
bool ReadContent(HeaderBytes& bytes, const Box& box, std::string& content) {
    const std::uint64_t size = box.end - box.content;
    return size <= kLargestIndexBox && bytes.Read(box.content, size, content);
}

bool IsHeifBrand(std::string_view brand) {
    static constexpr std::string_view kBrands[] = {"heic", "heix", "heim", "heis", "hevc",
                                                   "hevx", "mif1", "msf1", "avif", "avis"};
    for (const std::string_view known : kBrands) {
        if (brand == known) {
            return true;
        }
    }
    return false;
}

// The file type box names a HEIF brand, as its major brand or among the compatible ones.
bool IsHeif(HeaderBytes& bytes, const Box& fileType) {
    std::string content;
    if (!ReadContent(bytes, fileType, content)) {
        return false;
    }
    for (std::size_t at = 0; at + 4 <= content.size(); at += at == 0 ? 8 : 4) {
        if (IsHeifBrand(std::string_view(content).substr(at, 4))) {
            return true;
        }
    }
    return false;
}

// The id of the first item of type "Exif" in an iinf box's content.
bool FindExifItem(std::string_view itemInfo, std::uint64_t& itemId) {
    ByteCursor cursor(itemInfo, true);
    const std::uint64_t version = cursor.Number(1);
    cursor.Skip(3);
    const std::uint64_t count = cursor.Number(version == 0 ? 2 : 4);
    for (std::uint64_t i = 0; i < count && cursor.Ok() && cursor.Left() >= 8; ++i) {
        const std::size_t start = cursor.Position();
        const std::uint64_t size = cursor.Number(4);
        const std::string_view type = cursor.Bytes(4);
        if (size < 8 || size > cursor.Left() + 8) {
            return false;
        }
        if (type == "infe") {
            const std::uint64_t entryVersion = cursor.Number(1);
            cursor.Skip(3);
            if (entryVersion >= 2) {
                const std::uint64_t id = cursor.Number(entryVersion == 2 ? 2 : 4);
                cursor.Skip(2);  // protection index
                if (cursor.Bytes(4) == "Exif" && cursor.Ok()) {
                    itemId = id;
                    return true;
                }
            }
        }
        cursor.Seek(start + static_cast<std::size_t>(size));
    }
    return false;
}

struct ItemPlace {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool inItemData = false;  // in the meta box's idat, not in the file
};

// Where the item's first extent lies, from an iloc box's content.
bool FindItemPlace(std::string_view locations, std::uint64_t itemId, ItemPlace& place) {
    ByteCursor cursor(locations, true);
    const std::uint64_t version = cursor.Number(1);
    cursor.Skip(3);
    const std::uint64_t sizes = cursor.Number(1);
    const int offsetSize = static_cast<int>(sizes >> 4);
    const int lengthSize = static_cast<int>(sizes & 0xF);
    const std::uint64_t moreSizes = cursor.Number(1);
    const int baseOffsetSize = static_cast<int>(moreSizes >> 4);
    const int indexSize = version >= 1 ? static_cast<int>(moreSizes & 0xF) : 0;
    const std::uint64_t count = cursor.Number(version < 2 ? 2 : 4);
    for (std::uint64_t i = 0; i < count && cursor.Ok(); ++i) {
        const std::uint64_t id = cursor.Number(version < 2 ? 2 : 4);
        const std::uint64_t method = version >= 1 ? cursor.Number(2) & 0xF : 0;
        cursor.Skip(2);  // data reference index
        const std::uint64_t base = cursor.Number(baseOffsetSize);
        const std::uint64_t extents = cursor.Number(2);
        for (std::uint64_t e = 0; e < extents && cursor.Ok(); ++e) {
            cursor.Number(indexSize);
            const std::uint64_t offset = cursor.Number(offsetSize);
            const std::uint64_t length = cursor.Number(lengthSize);
            if (id == itemId && e == 0 && cursor.Ok()) {
                if (method > 1) {
                    return false;
                }
                place = ItemPlace{base + offset, length, method == 1};
                return true;
            }
        }
    }
    return false;
}

// The Exif item: a count of bytes to pass over, then the TIFF structure.
std::optional<TakenDate> ReadExifItem(HeaderBytes& bytes, std::uint64_t start,
                                      std::uint64_t length) {
    std::uint64_t skip = 0;
    if (length < 4 || !bytes.ReadNumber(start, 4, true, skip) || skip > length - 4) {
        return std::nullopt;
    }
    return ReadTiffDateTaken(bytes, start + 4 + skip, length - 4 - skip);
}

std::optional<TakenDate> ReadHeifDate(HeaderBytes& bytes) {
    Box meta;
    Box itemInfo;
    Box locations;
    if (!FindBox(bytes, 0, bytes.FileSize(), "meta", meta) ||
        !FindBox(bytes, meta.content + 4, meta.end, "iinf", itemInfo) ||
        !FindBox(bytes, meta.content + 4, meta.end, "iloc", locations)) {
        return std::nullopt;
    }
    std::string content;
    std::uint64_t itemId = 0;
    ItemPlace place;
    if (!ReadContent(bytes, itemInfo, content) || !FindExifItem(content, itemId) ||
        !ReadContent(bytes, locations, content) || !FindItemPlace(content, itemId, place)) {
        return std::nullopt;
    }
    std::uint64_t start = place.offset;
    std::uint64_t limit = bytes.FileSize();
    if (place.inItemData) {
        Box itemData;
        if (!FindBox(bytes, meta.content + 4, meta.end, "idat", itemData)) {
            return std::nullopt;
        }
        start += itemData.content;
        limit = itemData.end;
    }
    if (start > limit) {
        return std::nullopt;
    }
    const std::uint64_t length = place.length == 0 ? limit - start : place.length;
    if (length > limit - start) {
        return std::nullopt;
    }
    return ReadExifItem(bytes, start, length);
}

std::optional<TakenDate> ReadMovieDate(HeaderBytes& bytes) {
    Box movie;
    Box header;
    std::string version;
    if (!FindBox(bytes, 0, bytes.FileSize(), "moov", movie) ||
        !FindBox(bytes, movie.content, movie.end, "mvhd", header) ||
        !bytes.Read(header.content, 1, version)) {
        return std::nullopt;
    }
    const bool longTimes = version[0] == 1;
    std::uint64_t created = 0;
    if (header.end - header.content < (longTimes ? 12u : 8u) ||
        !bytes.ReadNumber(header.content + 4, longTimes ? 8 : 4, true, created)) {
        return std::nullopt;
    }
    // Zero is an unset clock; a time before 1970 or past year 9999 is no recording's.
    if (created <= kMovieEpochTo1970 || created - kMovieEpochTo1970 > 253402300799ULL) {
        return std::nullopt;
    }
    return TakenDate{static_cast<std::int64_t>(created - kMovieEpochTo1970), 0,
                     TakenDate::Clock::Utc};
}

}  // namespace

std::optional<TakenDate> ReadIsoMediaDateTaken(HeaderBytes& bytes) {
    Box fileType;
    std::string first;
    if (bytes.Read(4, 4, first) && first == "ftyp" &&
        FindBox(bytes, 0, bytes.FileSize(), "ftyp", fileType) && IsHeif(bytes, fileType)) {
        return ReadHeifDate(bytes);
    }
    return ReadMovieDate(bytes);
}

}  // namespace morvane
