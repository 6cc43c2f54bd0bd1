#include "PatternSearch.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <vector>

namespace morvane {
namespace {

// A name is at most a few hundred bytes, where a sound pattern needs a few thousand
// steps. The limits stop a runaway pattern (nested repeats that backtrack without end)
// on one name within a fraction of a second instead of hours.
constexpr std::uint32_t kMatchLimit = 1'000'000;
constexpr std::uint32_t kDepthLimit = 10'000;
constexpr PCRE2_SIZE kHeapLimitKibibytes = 16 * 1024;

struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextFree {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
using Code = std::unique_ptr<pcre2_code, CodeFree>;

std::string ErrorMessage(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    return length > 0 ? std::string(reinterpret_cast<const char*>(buffer),
                                    static_cast<std::size_t>(length))
                      : std::string();
}

PCRE2_SPTR Bytes(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

// One piece of a replacement: text as it stands, or the text of a group.
struct Piece {
    std::string text;
    std::uint32_t group = 0;
    bool isGroup = false;
};

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads a regular expression's replacement into pieces, with the dollar forms PCRE2's own
// substitution knows and its messages for their faults.
class ReplacementReader {
  public:
    ReplacementReader(std::string_view replacement, const pcre2_code* code)
        : m_text(replacement), m_code(code) {
        pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &m_groups);
    }

    std::optional<SearchError> Read(std::vector<Piece>& pieces) {
        std::string literal;
        std::size_t at = 0;
        while (at < m_text.size()) {
            if (m_text[at] != '$') {
                literal.push_back(m_text[at++]);
                continue;
            }
            ++at;
            if (at < m_text.size() && m_text[at] == '$') {
                literal.push_back('$');
                ++at;
                continue;
            }
            std::uint32_t group = 0;
            if (auto error = ReadGroup(at, group)) {
                return error;
            }
            if (!literal.empty()) {
                pieces.push_back({std::move(literal), 0, false});
                literal.clear();
            }
            pieces.push_back({std::string(), group, true});
        }
        if (!literal.empty()) {
            pieces.push_back({std::move(literal), 0, false});
        }
        return std::nullopt;
    }

  private:
    // The group after a '$': digits or a name, bare or in braces. at is past the '$'.
    std::optional<SearchError> ReadGroup(std::size_t& at, std::uint32_t& group) {
        const bool braced = at < m_text.size() && m_text[at] == '{';
        if (braced) {
            ++at;
        }
        const std::size_t start = at;
        if (at < m_text.size() && m_text[at] >= '0' && m_text[at] <= '9') {
            while (at < m_text.size() && m_text[at] >= '0' && m_text[at] <= '9') {
                group = group * 10 + static_cast<std::uint32_t>(m_text[at] - '0');
                if (group > 0xFFFF) {
                    return Fault(PCRE2_ERROR_BADREPLACEMENT, start);
                }
                ++at;
            }
        } else {
            while (at < m_text.size() && IsNameCharacter(m_text[at])) {
                ++at;
            }
            if (at == start) {
                return Fault(PCRE2_ERROR_BADREPLACEMENT, at);
            }
            const std::string name(m_text.substr(start, at - start));
            const int number = pcre2_substring_number_from_name(
                m_code, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
            if (number < 0) {
                return Fault(number, start);
            }
            group = static_cast<std::uint32_t>(number);
        }
        if (braced) {
            if (at >= m_text.size() || m_text[at] != '}') {
                return Fault(PCRE2_ERROR_REPMISSINGBRACE, at);
            }
            ++at;
        }
        if (group > m_groups) {
            return Fault(PCRE2_ERROR_NOSUBSTRING, start);
        }
        return std::nullopt;
    }

    static SearchError Fault(int code, std::size_t offset) {
        return {SearchError::Field::Replacement, ErrorMessage(code), offset};
    }

    std::string_view m_text;
    const pcre2_code* m_code;
    std::uint32_t m_groups = 0;
};

// A text that is not valid UTF-8 is refused with PCRE2's own message, found by compiling
// it as a literal.
std::optional<SearchError> CheckUtf8(std::string_view text, SearchError::Field field) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    Code compiled(pcre2_compile(Bytes(text), text.size(), PCRE2_UTF | PCRE2_LITERAL, &code, &offset,
                                nullptr));
    if (compiled) {
        return std::nullopt;
    }
    return SearchError{field, ErrorMessage(code), static_cast<std::size_t>(offset)};
}

// The length of the UTF-8 character whose lead byte is lead.
std::size_t CharacterLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

struct PatternSearch::Compiled {
    std::string find;
    bool plainFind = false;  // a literal that matches byte for byte: no matcher needed
    Code code;
    std::unique_ptr<pcre2_match_data, MatchDataFree> matchData;
    std::unique_ptr<pcre2_match_context, MatchContextFree> matchContext;
    std::vector<Piece> pieces;

    void AppendReplacement(std::string_view text, const PCRE2_SIZE* groups, int found,
                           std::string& replaced) const;
    SearchResult ReplaceByBytes(std::string_view text, std::string& replaced) const;
    SearchResult ReplaceByMatcher(std::string_view text, std::string& replaced) const;
};

PatternSearch::PatternSearch(std::string_view find, std::string_view replacement, bool regex,
                             bool ignoreCase)
    : m_compiled(std::make_unique<Compiled>()) {
    Compiled& compiled = *m_compiled;
    compiled.find.assign(find);
    if ((m_error = CheckUtf8(replacement, SearchError::Field::Replacement))) {
        return;
    }
    // \C could split a character and leave a name that is not UTF-8.
    std::uint32_t options = PCRE2_UTF;
    options |= regex ? PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C : PCRE2_LITERAL;
    if (ignoreCase) {
        options |= PCRE2_CASELESS;
    }
    int code = 0;
    PCRE2_SIZE offset = 0;
    compiled.code.reset(pcre2_compile(Bytes(find), find.size(), options, &code, &offset, nullptr));
    if (!compiled.code) {
        m_error = SearchError{SearchError::Field::FindText, ErrorMessage(code),
                              static_cast<std::size_t>(offset)};
        return;
    }
    if (regex) {
        if ((m_error = ReplacementReader(replacement, compiled.code.get()).Read(compiled.pieces))) {
            return;
        }
    } else {
        compiled.pieces.push_back({std::string(replacement), 0, false});
    }
    // UTF-8 is self-synchronising: a literal's bytes found in valid text start and end
    // on whole characters, so a plain byte search does.
    compiled.plainFind = !regex && !ignoreCase;
    if (compiled.plainFind || find.empty()) {
        return;
    }
    // The compiled matcher is faster where the system allows it; the interpreter works
    // alike where it does not.
    pcre2_jit_compile(compiled.code.get(), PCRE2_JIT_COMPLETE);
    compiled.matchData.reset(pcre2_match_data_create_from_pattern(compiled.code.get(), nullptr));
    compiled.matchContext.reset(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(compiled.matchContext.get(), kMatchLimit);
    pcre2_set_depth_limit(compiled.matchContext.get(), kDepthLimit);
    pcre2_set_heap_limit(compiled.matchContext.get(), kHeapLimitKibibytes);
}

PatternSearch::~PatternSearch() = default;
PatternSearch::PatternSearch(PatternSearch&&) noexcept = default;
PatternSearch& PatternSearch::operator=(PatternSearch&&) noexcept = default;

SearchResult PatternSearch::ReplaceAll(std::string_view text, std::string& replaced) const {
    if (m_error || m_compiled->find.empty()) {
        replaced.assign(text);
        return SearchResult::Done;
    }
    return m_compiled->plainFind ? m_compiled->ReplaceByBytes(text, replaced)
                                 : m_compiled->ReplaceByMatcher(text, replaced);
}

SearchResult PatternSearch::Compiled::ReplaceByBytes(std::string_view text,
                                                     std::string& replaced) const {
    const std::string& with = pieces.front().text;
    replaced.clear();
    std::size_t copied = 0;
    for (std::size_t at = text.find(find); at != std::string_view::npos;
         at = text.find(find, copied)) {
        replaced.append(text.substr(copied, at - copied)).append(with);
        copied = at + find.size();
    }
    replaced.append(text.substr(copied));
    return SearchResult::Done;
}

// Every match left to right, as a global substitution makes them: after an empty match
// the next one must be non-empty at the same place, or the search moves one character on.
SearchResult PatternSearch::Compiled::ReplaceByMatcher(std::string_view text,
                                                       std::string& replaced) const {
    replaced.clear();
    const PCRE2_SIZE* groups = pcre2_get_ovector_pointer(matchData.get());
    std::size_t copied = 0;
    std::size_t start = 0;
    std::uint32_t retry = 0;
    while (start <= text.size()) {
        const int found =
            pcre2_match(code.get(), Bytes(text), text.size(), start, retry | PCRE2_NO_UTF_CHECK,
                        matchData.get(), matchContext.get());
        if (found == PCRE2_ERROR_NOMATCH) {
            if (retry == 0 || start >= text.size()) {
                break;
            }
            start += CharacterLength(static_cast<unsigned char>(text[start]));
            retry = 0;
            continue;
        }
        if (found < 0) {
            // Match, depth, heap and the compiled matcher's stack limits; anything else
            // a valid pattern on valid text cannot give, and is treated alike.
            replaced.assign(text);
            return SearchResult::LimitReached;
        }
        replaced.append(text.substr(copied, groups[0] - copied));
        AppendReplacement(text, groups, found, replaced);
        copied = groups[1];
        start = groups[1];
        retry = groups[0] == groups[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }
    replaced.append(text.substr(copied));
    return SearchResult::Done;
}

// A group that took no part in the match inserts nothing.
void PatternSearch::Compiled::AppendReplacement(std::string_view text, const PCRE2_SIZE* groups,
                                                int found, std::string& replaced) const {
    for (const Piece& piece : pieces) {
        if (!piece.isGroup) {
            replaced.append(piece.text);
            continue;
        }
        if (piece.group >= static_cast<std::uint32_t>(found)) {
            continue;
        }
        const PCRE2_SIZE from = groups[2 * piece.group];
        const PCRE2_SIZE to = groups[2 * piece.group + 1];
        if (from != PCRE2_UNSET && to >= from) {
            replaced.append(text.substr(from, to - from));
        }
    }
}

}  // namespace morvane
