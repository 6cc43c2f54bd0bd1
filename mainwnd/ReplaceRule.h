// The find-and-replace rule: forms an entry's new name from a search text, its
// replacement and the character fixes. The options are compiled once into a
// ReplaceRule, so that forming the names of a whole folder again after each keystroke
// compiles nothing.
//
// The order: the name gets its fixes first, and the search runs on the fixed name, so it
// finds what the user sees in the list. A literal search text gets the same fixes (a
// search for "IMG" then finds a name written ＩＭＧ); a regular expression gets only the
// joining of voiced marks, since a width fix would change its syntax (（ would open a
// group). The replacement is inserted as typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CharacterFixes.h"
#include "PatternSearch.h"

namespace morvane {

struct ReplaceOptions {
    std::string findText;           // "検索する文字列": empty for the fixes alone
    std::string replacement;        // "置換後の文字列"
    bool regex = false;             // "正規表現"
    bool ignoreCase = false;        // "大文字と小文字を区別しない"
    bool includeExtension = false;  // "拡張子も対象にする"
    CharacterFixes fixes;
};

enum class ReplaceOutcome : std::uint8_t {
    Formed,          // newName is the new name; it may equal the entry
    NameNotUtf8,     // the name is not valid UTF-8 and is left exactly as it is
    InvalidPattern,  // the search does not compile (ReplaceRule::Error says why)
    LimitReached,    // the search gave up on this name at its limits
};

class ReplaceRule {
  public:
    explicit ReplaceRule(const ReplaceOptions& options);

    const ReplaceOptions& Options() const { return m_options; }
    // Why the search does not compile, for the dialog to show under the fields.
    const std::optional<SearchError>& Error() const { return m_search.Error(); }

    // Forms entry's new name into newName (its storage is reused). Without the
    // extension, only the part before the last '.' changes; a name without a '.' after
    // its first byte is all base. Unless the outcome is Formed, newName is the entry.
    // Keeps scratch space between calls: one thread at a time.
    ReplaceOutcome FormName(std::string_view entry, std::string& newName) const;

  private:
    ReplaceOptions m_options;
    PatternSearch m_search;
    mutable std::string m_fixed;
};

// The rule's form of a rename rule's FormNameFunction.
inline ReplaceOutcome FormReplacedName(const ReplaceRule& rule, std::string_view entry,
                                       std::string& newName) {
    return rule.FormName(entry, newName);
}

}  // namespace morvane
