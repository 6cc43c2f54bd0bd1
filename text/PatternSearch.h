// Search and replace in UTF-8 text with PCRE2: a regular expression whose replacement
// may insert its groups ($1, ${1}, $name, ${name}; $$ is a dollar sign), or a literal
// text whose replacement is taken as it stands. Compiled once, used for any number of
// texts; every match is bounded, so no pattern can hang the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// Why a search does not compile: PCRE2's message and the byte offset at which it found
// the fault, in the search text or in the replacement.
struct SearchError {
    enum class Field : std::uint8_t { FindText, Replacement };
    Field field = Field::FindText;
    std::string message;
    std::size_t offset = 0;
};

enum class SearchResult : std::uint8_t {
    Done,          // every match replaced (none, possibly)
    LimitReached,  // the matcher gave up at its match, depth or memory limit
};

class PatternSearch {
  public:
    PatternSearch(std::string_view find, std::string_view replacement, bool regex, bool ignoreCase);
    ~PatternSearch();
    PatternSearch(PatternSearch&&) noexcept;
    PatternSearch& operator=(PatternSearch&&) noexcept;

    const std::optional<SearchError>& Error() const { return m_error; }

    // Replaces every match in text, which must be valid UTF-8, into replaced (its
    // storage is reused). An empty search text matches nothing. The search keeps its
    // match data between calls: one thread at a time.
    SearchResult ReplaceAll(std::string_view text, std::string& replaced) const;

  private:
    struct Compiled;
    std::unique_ptr<Compiled> m_compiled;
    std::optional<SearchError> m_error;
};

}  // namespace morvane
