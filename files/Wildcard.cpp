// The Windows wildcard match on bytes: '*' matches any run; '?' one character (a whole
// UTF-8 sequence, or one byte where the name is not valid UTF-8), or nothing at the end
// of the name or before a dot; ASCII letters match either case and every other byte
// only itself. A mask ending in ".*" also matches the name without that part, so "*.*"
// lists names that have no dot.
#include <vector>

#include "FileSystem.h"

namespace morvane {
namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameByte(char maskByte, char nameByte) {
    return FoldAscii(maskByte) == FoldAscii(nameByte);
}

bool IsContinuation(unsigned char c, unsigned char lowest = 0x80, unsigned char highest = 0xBF) {
    return c >= lowest && c <= highest;
}

// Bytes of the character at name[at]: a well-formed UTF-8 sequence (no overlong form,
// no surrogate, nothing past U+10FFFF), else the one byte.
std::size_t CharacterLength(std::string_view name, std::size_t at) {
    const auto byte = [&](std::size_t i) -> unsigned char {
        return at + i < name.size() ? static_cast<unsigned char>(name[at + i]) : 0;
    };
    const unsigned char lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return IsContinuation(byte(1)) ? 2 : 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return IsContinuation(byte(1), low, high) && IsContinuation(byte(2)) ? 3 : 1;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return IsContinuation(byte(1), low, high) && IsContinuation(byte(2)) &&
                       IsContinuation(byte(3))
                   ? 4
                   : 1;
    }
    return 1;
}

// Greedy star matching for masks without '?': on a mismatch only the most recent '*'
// takes one more byte, which keeps the work at mask length times name length at worst,
// never exponential.
bool MatchStars(std::string_view mask, std::string_view name) {
    std::size_t m = 0;
    std::size_t n = 0;
    std::size_t starMask = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && SameByte(mask[m], name[n])) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') {
        ++m;
    }
    return m == mask.size();
}

// A '?' takes a whole character or nothing, so the name is walked by reachable states:
// reached[n][m] says the first n name bytes can match the first m mask bytes. Still mask
// length times name length, never exponential.
bool MatchQuestionMarks(std::string_view mask, std::string_view name) {
    const std::size_t width = mask.size() + 1;
    std::vector<char> reached((name.size() + 1) * width, 0);
    const auto at = [&](std::size_t n, std::size_t m) -> char& { return reached[n * width + m]; };
    at(0, 0) = 1;
    for (std::size_t n = 0; n <= name.size(); ++n) {
        const bool endOrDot = n == name.size() || name[n] == '.';
        const std::size_t length = n < name.size() ? CharacterLength(name, n) : 0;
        for (std::size_t m = 0; m < mask.size(); ++m) {
            if (!at(n, m)) {
                continue;
            }
            const char c = mask[m];
            if (c == '*') {
                at(n, m + 1) = 1;  // the run ends here
                if (n < name.size()) {
                    at(n + 1, m) = 1;  // the run takes one more byte
                }
            } else if (c == '?') {
                if (endOrDot) {
                    at(n, m + 1) = 1;
                }
                if (n < name.size()) {
                    at(n + length, m + 1) = 1;
                }
            } else if (n < name.size() && SameByte(c, name[n])) {
                at(n + 1, m + 1) = 1;
            }
        }
    }
    return at(name.size(), mask.size()) != 0;
}

// The common mask "*.jpg": a star, then a tail without wildcards that the name must end with.
bool MatchTail(std::string_view tail, std::string_view name) {
    if (name.size() < tail.size()) {
        return false;
    }
    name.remove_prefix(name.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (!SameByte(tail[i], name[i])) {
            return false;
        }
    }
    return true;
}

bool Match(std::string_view mask, std::string_view name) {
    const bool questionMarks = mask.find('?') != std::string_view::npos;
    if (!questionMarks && mask.starts_with('*') && mask.find('*', 1) == std::string_view::npos) {
        return MatchTail(mask.substr(1), name);
    }
    return questionMarks ? MatchQuestionMarks(mask, name) : MatchStars(mask, name);
}

}  // namespace

bool MatchWildcard(std::string_view mask, std::string_view name) {
    if (Match(mask, name)) {
        return true;
    }
    return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
           Match(mask.substr(0, mask.size() - 2), name);
}

}  // namespace morvane
