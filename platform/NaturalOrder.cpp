#include "platform/NaturalOrder.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvane {
namespace {

// The key of a valid name is its tokens, a 0x00 byte, then the name's own bytes. A letter
// or sign is its folded code point in UTF-8 (whose byte order is code point order); a run
// of digits is kNumberMark, its count of significant digits in two bytes, then those
// digits, so a longer number is a larger one. The mark sorts digits where '0' stands among
// the signs. No token starts with 0x00, so a name that ends first sorts first.
constexpr char kNumberMark = '0';
// Invalid names start with a byte no valid key starts with.
constexpr char kInvalidMark = '\xFF';

// One code point from the front of text, or nothing when the bytes there are no valid
// UTF-8 (a stray continuation byte, a cut sequence, an overlong form, a surrogate).
std::optional<char32_t> TakeCodePoint(std::string_view& text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        cp = cp << 6 | (byte(i) & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    text.remove_prefix(length);
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The value of a digit, ASCII or full-width; -1 for anything else.
int DigitValue(char32_t cp) {
    if (cp >= U'0' && cp <= U'9') {
        return static_cast<int>(cp - U'0');
    }
    if (cp >= U'０' && cp <= U'９') {
        return static_cast<int>(cp - U'０');
    }
    return -1;
}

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

// Appends the key of a valid name, up to and with its 0x00 byte, to out in one pass: a
// number's count of significant digits is written once its run ends. False (out as it
// was) when name is no valid UTF-8.
bool AppendValidKey(std::string& out, std::string_view name) {
    const std::size_t start = out.size();
    std::size_t countAt = std::string::npos;  // where the open number's count goes
    std::size_t significant = 0;
    const auto closeNumber = [&] {
        if (countAt != std::string::npos) {
            significant = std::min<std::size_t>(significant, 0xFFFF);
            out[countAt] = static_cast<char>(significant >> 8);
            out[countAt + 1] = static_cast<char>(significant & 0xFF);
            countAt = std::string::npos;
        }
    };
    for (std::string_view rest = name; !rest.empty();) {
        char32_t cp = 0;
        const auto lead = static_cast<unsigned char>(rest[0]);
        if (lead < 0x80) {  // most names are ASCII: no decoding
            cp = lead;
            rest.remove_prefix(1);
        } else if (const std::optional<char32_t> decoded = TakeCodePoint(rest)) {
            cp = *decoded;
        } else {
            out.resize(start);
            return false;
        }
        if (const int digit = DigitValue(cp); digit >= 0) {
            if (countAt == std::string::npos) {
                out += kNumberMark;
                countAt = out.size();
                out.append(2, '\0');
                significant = 0;
            }
            if (digit != 0 || significant != 0) {
                out += static_cast<char>('0' + digit);
                ++significant;
            }
            continue;
        }
        closeNumber();
        if (cp >= 0xFF61 && cp <= 0xFF9F) {
            cp = kFullWidthKana[cp - 0xFF61];
            std::string_view next = rest;
            const std::optional<char32_t> mark = next.empty() ? std::nullopt : TakeCodePoint(next);
            if (mark && (*mark == 0xFF9E || *mark == 0xFF9F)) {
                if (const char32_t voiced = Voiced(cp, kFullWidthKana[*mark - 0xFF61])) {
                    cp = voiced;
                    rest = next;
                }
            }
        }
        AppendUtf8(out, FoldLetter(cp));
    }
    closeNumber();
    out += '\0';
    return true;
}

// The key without the name at its end: ties are then broken by the names themselves.
void AppendPrimaryKey(std::string& out, std::string_view name) {
    if (!AppendValidKey(out, name)) {
        out += kInvalidMark;
        out.append(name);
    }
}

// Sixteen bytes an item: a large folder's sort touches as little fresh memory as it can.
struct KeyedName {
    std::uint64_t chunk;  // eight bytes of the key from the position being sorted on
    std::uint32_t index;
};

// The keys without their names (AppendPrimaryKey), one after the other in one string:
// key i runs from starts[i] to starts[i + 1].
struct Keys {
    std::string arena;
    std::vector<std::uint32_t> starts;
    std::string_view operator[](std::uint32_t i) const {
        return std::string_view(arena).substr(starts[i], starts[i + 1] - starts[i]);
    }
};

// Eight bytes of a key from a position on, in one integer that orders as the bytes do; a
// key that ends early is padded with zeros, so it orders first as a shorter key does.
std::uint64_t ChunkOf(std::string_view key, std::size_t from) {
    std::uint64_t chunk = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        chunk = chunk << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    }
    return chunk;
}

// Sorts on integers eight bytes at a time: keys sharing their first eight bytes are
// sorted again on the next eight, so long shared starts ("IMG_0…") cost no byte-by-byte
// comparisons. Equal keys are told apart by the names' bytes, as the full key would.
void SortOnChunks(std::vector<KeyedName>::iterator begin, std::vector<KeyedName>::iterator end,
                  const Keys& keys, const std::vector<std::string_view>& names, std::size_t from) {
    for (auto item = begin; item != end; ++item) {
        item->chunk = ChunkOf(keys[item->index], from);
    }
    std::sort(begin, end, [](const KeyedName& a, const KeyedName& b) { return a.chunk < b.chunk; });
    for (auto run = begin; run != end;) {
        auto runEnd = run + 1;
        while (runEnd != end && runEnd->chunk == run->chunk) {
            ++runEnd;
        }
        if (runEnd - run > 1) {
            const bool ended = std::any_of(run, runEnd, [&](const KeyedName& item) {
                return keys[item.index].size() <= from + 8;
            });
            if (ended) {
                // A key ended inside the chunk, whose padding may match another key's zero
                // bytes: the whole keys decide, then the names.
                std::sort(run, runEnd, [&](const KeyedName& a, const KeyedName& b) {
                    const int compared = keys[a.index].compare(keys[b.index]);
                    return compared != 0 ? compared < 0 : names[a.index] < names[b.index];
                });
            } else {
                SortOnChunks(run, runEnd, keys, names, from + 8);
            }
        }
        run = runEnd;
    }
}

}  // namespace

std::string NaturalSortKey(std::string_view name) {
    std::string key;
    key.reserve(name.size() * 2 + 4);
    AppendPrimaryKey(key, name);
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
    Keys keys;
    std::size_t bytes = 0;
    for (const std::string_view name : names) {
        bytes += name.size() * 2 + 4;
    }
    keys.arena.reserve(bytes);
    keys.starts.reserve(names.size() + 1);
    std::vector<KeyedName> items;
    items.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        keys.starts.push_back(static_cast<std::uint32_t>(keys.arena.size()));
        AppendPrimaryKey(keys.arena, names[i]);
        items.push_back(KeyedName{0, static_cast<std::uint32_t>(i)});
    }
    keys.starts.push_back(static_cast<std::uint32_t>(keys.arena.size()));
    SortOnChunks(items.begin(), items.end(), keys, names, 0);
    std::vector<std::size_t> order;
    order.reserve(items.size());
    for (const KeyedName& item : items) {
        order.push_back(item.index);
    }
    return order;
}

}  // namespace morvane
