#include "ReplaceRule.h"

#include "CaseConversion.h"
#include "Utf16Text.h"

namespace morvane {
namespace {

// The search text as the names it runs on: a literal gets every chosen fix, a regular
// expression only the joining of voiced marks.
std::string SearchTextOf(const ReplaceOptions& options) {
    if (!IsStrictUtf8(options.findText)) {
        return options.findText;  // refused by the search with its own message
    }
    CharacterFixes fixes = options.fixes;
    if (options.regex) {
        fixes = CharacterFixes{};
        fixes.composeVoicedMarks = options.fixes.composeVoicedMarks;
    }
    return ApplyCharacterFixes(fixes, options.findText);
}

// The length of the part of name a rule without the extension changes.
std::size_t BaseLength(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

}  // namespace

ReplaceRule::ReplaceRule(const ReplaceOptions& options)
    : m_options(options),
      m_search(SearchTextOf(options), options.replacement, options.regex, options.ignoreCase) {}

ReplaceOutcome ReplaceRule::FormName(std::string_view entry, std::string& newName) const {
    if (Error()) {
        newName.assign(entry);
        return ReplaceOutcome::InvalidPattern;
    }
    if (!IsStrictUtf8(entry)) {
        newName.assign(entry);
        return ReplaceOutcome::NameNotUtf8;
    }
    const std::size_t baseLength = m_options.includeExtension ? entry.size() : BaseLength(entry);
    const std::string_view base = entry.substr(0, baseLength);
    std::string_view searched = base;
    if (m_options.fixes.Any()) {
        ApplyCharacterFixes(m_options.fixes, base, m_fixed);
        searched = m_fixed;
    }
    if (m_search.ReplaceAll(searched, newName) == SearchResult::LimitReached) {
        newName.assign(entry);
        return ReplaceOutcome::LimitReached;
    }
    newName.append(entry.substr(baseLength));
    return ReplaceOutcome::Formed;
}

}  // namespace morvane
