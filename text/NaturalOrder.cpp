#include "NaturalOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "Utf16Text.h"

namespace morvane {
namespace {

// The key of a valid name is its tokens, a 0x00 byte, then the name's own bytes. A letter
// or sign is its folded code point in UTF-8 (whose byte order is code point order). A run
// of digits is a lead byte that says how many significant digits follow, then those
// digits: '0' + n for up to eight of them, else '9' and n in one byte (0xFF and n in two
// from 255 on), so a longer number is a larger one. Lead bytes sort numbers where '0' to
// '9' stand among the signs, and no letter's bytes take those values. Most numbers need
// one byte more than their digits, so most keys are no longer than their names. No token
// starts with 0x00, so a name that ends first sorts first.
constexpr char kShortNumber = '0';
constexpr std::size_t kLongestShortNumber = 8;
constexpr char kLongNumber = '9';
constexpr std::size_t kLongNumberEscape = 0xFF;
// Invalid names start with a byte no valid key starts with.
constexpr char kInvalidMark = '\xFF';

// Half-width katakana and signs (U+FF61 to U+FF9F) as their full-width forms.
constexpr char16_t kFullWidthKana[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ',
    u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ',
    u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ',
    u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ',
    u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜',
};

// A katakana with the voiced mark (゛) or the semi-voiced mark (゜) that follows it in
// half-width text, as the one full-width letter; 0 where they make none.
char32_t Voiced(char32_t kana, char32_t mark) {
    const bool hRow =
        kana == U'ハ' || kana == U'ヒ' || kana == U'フ' || kana == U'ヘ' || kana == U'ホ';
    if (mark == U'゜') {
        return hRow ? kana + 2 : 0;
    }
    if (kana == U'ウ') {
        return U'ヴ';
    }
    const bool kToT = (kana >= U'カ' && kana <= U'ト' && kana != U'ッ' &&
                       ((kana <= U'チ' && (kana - U'カ') % 2 == 0) ||
                        (kana >= U'ツ' && (kana - U'ツ') % 2 == 0)));
    return kToT || hRow ? kana + 1 : 0;
}

// Letters without case and in their usual width: full-width ASCII as ASCII, then upper
// case as lower case in the Latin, Greek and Cyrillic letters.
char32_t FoldLetter(char32_t cp) {
    if (cp >= 0xFF01 && cp <= 0xFF5E) {
        cp -= 0xFEE0;
    } else if (cp == 0x3000) {
        cp = U' ';
    }
    if ((cp >= U'A' && cp <= U'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) ||
        (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) || (cp >= 0x410 && cp <= 0x42F)) {
        return cp + 0x20;
    }
    if (cp >= 0x400 && cp <= 0x40F) {
        return cp + 0x50;
    }
    const bool evenUpper = (cp >= 0x100 && cp <= 0x12F) || (cp >= 0x132 && cp <= 0x137) ||
                           (cp >= 0x14A && cp <= 0x177);
    const bool oddUpper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if ((evenUpper && cp % 2 == 0) || (oddUpper && cp % 2 == 1)) {
        return cp + 1;
    }
    return cp;
}

// A half-width katakana (U+FF61 to U+FF9F) as its full-width letter, taking a voiced or
// semi-voiced mark after it along where the two make one letter.
char32_t FullWidthKana(char32_t cp, std::string_view& rest) {
    cp = kFullWidthKana[cp - 0xFF61];
    char32_t mark = 0;
    const std::size_t markLength = DecodeUtf8(rest, mark);
    if (markLength != 0 && (mark == 0xFF9E || mark == 0xFF9F)) {
        if (const char32_t voiced = Voiced(cp, kFullWidthKana[mark - 0xFF61])) {
            rest.remove_prefix(markLength);
            return voiced;
        }
    }
    return cp;
}

// Writes the lead byte of the number whose digits run from lead + 1 to end, moving the
// digits on where the lead takes more than one byte; returns the number's end.
char* CloseNumber(char* lead, char* end) {
    const auto digits = static_cast<std::size_t>(end - lead - 1);
    if (digits <= kLongestShortNumber) {
        *lead = static_cast<char>(kShortNumber + digits);
        return end;
    }
    const std::size_t width = digits < kLongNumberEscape ? 1 : 3;
    std::memmove(lead + 1 + width, lead + 1, digits);
    lead[0] = kLongNumber;
    if (width == 1) {
        lead[1] = static_cast<char>(digits);
    } else {
        const std::size_t counted = std::min<std::size_t>(digits, 0xFFFF);
        lead[1] = static_cast<char>(kLongNumberEscape);
        lead[2] = static_cast<char>(counted >> 8);
        lead[3] = static_cast<char>(counted & 0xFF);
    }
    return end + width;
}

// The room a key may take: a one-digit number takes two bytes, nothing takes more, and a
// lead byte past eight digits is paid for by the digits.
std::size_t KeyRoom(std::string_view name) {
    return 2 * name.size() + 1;
}

// A byte of a name as a key writes it: ASCII letters without case, other ASCII as it is;
// kDigit for the digits, which make numbers, and kNotAscii for the bytes of the others.
constexpr unsigned char kDigit = 0x80;
constexpr unsigned char kNotAscii = 0x81;
constexpr std::array<unsigned char, 0x100> kByteInKey = [] {
    std::array<unsigned char, 0x100> bytes{};
    for (unsigned c = 0; c < bytes.size(); ++c) {
        bytes[c] = static_cast<unsigned char>(c >= 0x80              ? kNotAscii
                                              : c >= '0' && c <= '9' ? kDigit
                                              : c >= 'A' && c <= 'Z' ? c - 'A' + 'a'
                                                                     : c);
    }
    return bytes;
}();

// Whether a full-width digit (U+FF10 to U+FF19) starts at at.
bool IsFullWidthDigit(const unsigned char* at, const unsigned char* end) {
    return end - at >= 3 && at[0] == 0xEF && at[1] == 0xBC && at[2] >= 0x90 && at[2] <= 0x99;
}

// Writes the number that starts at at (one or more digits, ASCII or full-width) at out,
// passing it; returns its end.
char* WriteNumber(char* out, const unsigned char*& at, const unsigned char* end) {
    char* lead = out++;
    for (;;) {
        for (; at != end && kByteInKey[*at] == kDigit; ++at) {
            if (*at != '0' || out != lead + 1) {  // no leading zeros
                *out++ = static_cast<char>(*at);
            }
        }
        if (!IsFullWidthDigit(at, end)) {
            break;
        }
        const char digit = static_cast<char>('0' + (at[2] - 0x90));
        if (digit != '0' || out != lead + 1) {
            *out++ = digit;
        }
        at += 3;
    }
    return CloseNumber(lead, out);
}

// Whether a letter from U+1000 to U+CFFF but U+3000, or from U+E000 to U+EFFF, starts at
// at: three bytes that are always valid UTF-8 and fold to themselves. Kanji and kana are
// among them, which are most letters beyond ASCII in names.
bool IsPlainThreeByteLetter(const unsigned char* at, const unsigned char* end) {
    return end - at >= 3 && ((at[0] >= 0xE1 && at[0] <= 0xEC) || at[0] == 0xEE) &&
           (at[1] & 0xC0) == 0x80 && (at[2] & 0xC0) == 0x80 &&
           !(at[0] == 0xE3 && at[1] == 0x80 && at[2] == 0x80);
}

// Writes the letter or sign that starts at at, which is not ASCII, folded, at out, passing
// it; returns its end, or nothing when the bytes there are no valid UTF-8.
char* WriteLetter(char* out, const unsigned char*& at, const unsigned char* end) {
    if (IsPlainThreeByteLetter(at, end)) {
        std::memcpy(out, at, 3);
        at += 3;
        return out + 3;
    }
    std::string_view rest(reinterpret_cast<const char*>(at), static_cast<std::size_t>(end - at));
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(rest, cp);
    if (length == 0) {
        return nullptr;
    }
    rest.remove_prefix(length);
    const auto* next = reinterpret_cast<const unsigned char*>(rest.data());
    if (cp >= 0x800 && cp != 0x3000 && (cp < 0xFF01 || cp > 0xFF9F)) {
        // Other scripts: nothing to fold either, the bytes stay as they are.
        std::memcpy(out, at, static_cast<std::size_t>(next - at));
        out += next - at;
        at = next;
        return out;
    }
    if (cp >= 0xFF61 && cp <= 0xFF9F) {
        cp = FullWidthKana(cp, rest);
    }
    at = reinterpret_cast<const unsigned char*>(rest.data());
    return WriteUtf8(out, FoldLetter(cp));
}

// Writes the key of a valid name, without the name, up to and with its 0x00 byte, at out
// (which has KeyRoom bytes) in one pass; returns its end, or nothing when the name is no
// valid UTF-8.
char* WriteValidKey(char* out, std::string_view name) {
    const auto* at = reinterpret_cast<const unsigned char*>(name.data());
    const unsigned char* const end = at + name.size();
    while (at != end) {
        unsigned char inKey = 0;
        for (; at != end && (inKey = kByteInKey[*at]) < 0x80; ++at) {  // most of most names
            *out++ = static_cast<char>(inKey);
        }
        if (at == end) {
            break;
        }
        if (inKey == kDigit || IsFullWidthDigit(at, end)) {
            out = WriteNumber(out, at, end);
        } else if (out = WriteLetter(out, at, end); out == nullptr) {
            return nullptr;
        }
    }
    *out++ = '\0';
    return out;
}

// Writes the key without the name at its end (ties are then broken by the names
// themselves) at out, which has KeyRoom bytes; returns its end.
char* WritePrimaryKey(char* out, std::string_view name) {
    if (char* end = WriteValidKey(out, name)) {
        return end;
    }
    *out++ = kInvalidMark;
    std::memcpy(out, name.data(), name.size());
    return out + name.size();
}

// Eight bytes of a key from a position on, in one integer that orders as the bytes do; a
// key that ends early is padded with zeros, so it orders first as a shorter key does.
// bytes holds left bytes of the key, and eight bytes can be read from it.
std::uint64_t ChunkAt(const char* bytes, std::size_t left) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, bytes, sizeof chunk);
    if constexpr (std::endian::native == std::endian::little) {
        chunk = __builtin_bswap64(chunk);
    }
    return left >= 8 ? chunk : left == 0 ? 0 : chunk & ~(~std::uint64_t{0} >> (8 * left));
}

}  // namespace

// The first eight bytes of a key stay in its item; the rest is kept in one block, after
// its length in four bytes. Eight bytes can be read from any position of a key: what
// follows a key is the next one, or eight zero bytes at the end of the block.
NaturalOrdering::NaturalOrdering(std::size_t count, const NameAt& nameAt) {
    std::size_t room = 8;
    for (std::size_t i = 0; i < count; ++i) {
        room += sizeof(std::uint32_t) + KeyRoom(nameAt(i));
    }
    if (room > UINT32_MAX || count > UINT32_MAX) {
        throw std::length_error("too many names to sort");
    }
    // Not zeroed: only the pages the keys take are ever touched.
    m_rests.reset(new char[room]);
    m_items.reserve(count);
    char* end = m_rests.get();
    for (std::size_t i = 0; i < count; ++i) {
        char* key = end + sizeof(std::uint32_t);
        const auto length = static_cast<std::uint32_t>(WritePrimaryKey(key, nameAt(i)) - key);
        std::memset(key + length, 0, 8);
        m_items.push_back(Item{ChunkAt(key, length),
                               static_cast<std::uint32_t>(end - m_rests.get()),
                               static_cast<std::uint32_t>(i)});
        const std::uint32_t rest = length > 8 ? length - 8 : 0;
        std::memcpy(end, &length, sizeof length);
        std::memmove(key, key + 8, rest);
        end = key + rest;
        std::memset(end, 0, 8);
    }
    SortOnChunks(m_items.data(), m_items.data() + count, nameAt, 0);
}

NaturalOrdering::~NaturalOrdering() = default;

std::uint32_t NaturalOrdering::LengthOf(const Item& item) const {
    std::uint32_t length = 0;
    std::memcpy(&length, m_rests.get() + item.at, sizeof length);
    return length;
}

// The key from a position on (eight or later; the first eight bytes are in the item).
std::string_view NaturalOrdering::KeyFrom(const Item& item, std::size_t from) const {
    const std::uint32_t length = LengthOf(item);
    const char* rest = m_rests.get() + item.at + sizeof length;
    return from >= length ? std::string_view() : std::string_view(rest + (from - 8), length - from);
}

// Sorts on integers eight bytes at a time, the items' chunks taken from the position from:
// keys sharing those bytes are sorted again on the next eight, so long shared starts
// ("IMG_0…") cost no byte-by-byte comparisons. Equal keys are told apart by the names'
// bytes, as the full key would.
void NaturalOrdering::SortOnChunks(Item* begin, Item* end, const NameAt& nameAt, std::size_t from) {
    std::sort(begin, end, [](const Item& a, const Item& b) { return a.chunk < b.chunk; });
    for (Item* run = begin; run != end;) {
        Item* runEnd = run + 1;
        while (runEnd != end && runEnd->chunk == run->chunk) {
            ++runEnd;
        }
        if (runEnd - run > 1) {
            const std::size_t next = from + 8;
            const bool ended =
                std::any_of(run, runEnd, [&](const Item& item) { return LengthOf(item) <= next; });
            if (ended) {
                // A key ended inside the chunk, which is then a start of the others (the
                // padding matched their bytes): what follows the chunk decides, then the
                // length, then the names.
                std::sort(run, runEnd, [&](const Item& a, const Item& b) {
                    if (const int compared = KeyFrom(a, next).compare(KeyFrom(b, next))) {
                        return compared < 0;
                    }
                    if (LengthOf(a) != LengthOf(b)) {
                        return LengthOf(a) < LengthOf(b);
                    }
                    return nameAt(a.index) < nameAt(b.index);
                });
            } else {
                for (Item* item = run; item != runEnd; ++item) {
                    const std::string_view key = KeyFrom(*item, next);
                    item->chunk = ChunkAt(key.data(), key.size());
                }
                SortOnChunks(run, runEnd, nameAt, next);
            }
        }
        run = runEnd;
    }
}

std::string NaturalSortKey(std::string_view name) {
    std::string key(KeyRoom(name), '\0');
    key.resize(static_cast<std::size_t>(WritePrimaryKey(key.data(), name) - key.data()));
    if (key[0] != kInvalidMark) {
        key.append(name);
    }
    return key;
}

int CompareNatural(std::string_view a, std::string_view b) {
    const int compared = NaturalSortKey(a).compare(NaturalSortKey(b));
    return compared < 0 ? -1 : compared > 0 ? 1 : 0;
}

std::vector<std::size_t> NaturalOrderOf(const std::vector<std::string_view>& names) {
    const NaturalOrdering ordering(names.size(), [&](std::size_t i) { return names[i]; });
    std::vector<std::size_t> order(names.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = ordering[k];
    }
    return order;
}

}  // namespace morvane
