// The Windows wildcard match on bytes: '*' matches any run, '?' one byte, ASCII letters
// match either case and every other byte only itself. A mask ending in ".*" also matches
// the name without that part, so "*.*" lists names that have no dot.
#include "platform/FileSystem.h"

namespace morvane {
namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameByte(char maskByte, char nameByte) {
    return maskByte == '?' || FoldAscii(maskByte) == FoldAscii(nameByte);
}

// Greedy star matching: on a mismatch only the most recent '*' takes one more byte, which
// keeps the work at mask length times name length at worst, never exponential.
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

}  // namespace

bool MatchWildcard(std::string_view mask, std::string_view name) {
    if (MatchStars(mask, name)) {
        return true;
    }
    return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
           MatchStars(mask.substr(0, mask.size() - 2), name);
}

}  // namespace morvane
