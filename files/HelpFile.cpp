/*
 * Turns the bytes of a help file and its contents file into topics, entries and link spans.
 * LoadHelpBook checks the bytes with IsHelpText before parsing, because the parsers report no
 * error: a line that does not fit becomes topic text or is skipped. Both parsers share the line
 * splitter and the number readers, so line ends, a byte order mark and numbers are read alike in
 * each. Link splitting works on one topic's text and takes the topic list to find titles.
 */
#include "HelpFile.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "Utf16Text.h"

namespace morvane {

namespace {

constexpr std::string_view kTopicMark = "#topic";

// Lines without their end, '\r' included, so files written on Windows read the same.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // Left in place, the byte order mark would stand before a "#topic" on the first line and hide
    // that topic.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // Text ending in '\n' gives no extra empty line: "a\n" is one line. Without a further '\n'
        // the rest is emptied, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::string_view TrimSpaces(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A decimal number that is the whole of text.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first byte that does not fit, so "12a" is refused by the end
    // check; a number too large for int is refused by the error. A leading space or '+' fails as
    // well, while '-' passes, so callers test the sign.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Splits "<number> <rest>" at the first space or tab.
std::optional<std::pair<int, std::string_view>> NumberAndRest(std::string_view text) {
    std::size_t space = text.find_first_of(" \t");
    // Without a space the whole text must be the number, and the rest is empty: "#topic 5" is a
    // topic with no title.
    std::optional<int> number = WholeNumber(text.substr(0, space));
    if (!number) {
        return std::nullopt;
    }
    return std::pair{*number, space == std::string_view::npos ? std::string_view()
                                                              : TrimSpaces(text.substr(space + 1))};
}

std::optional<std::pair<int, std::string_view>> TopicHeader(std::string_view line) {
    // The size test guards the index after it, and the separator test keeps "#topics 5" ordinary
    // text.
    if (!line.starts_with(kTopicMark) || line.size() == kTopicMark.size() ||
        (line[kTopicMark.size()] != ' ' && line[kTopicMark.size()] != '\t')) {
        return std::nullopt;
    }
    auto header = NumberAndRest(TrimSpaces(line.substr(kTopicMark.size())));
    if (!header || header->first <= 0) {
        return std::nullopt;
    }
    return header;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

void FinishTopic(HelpTopic& topic) {
    while (topic.text.ends_with('\n')) {
        topic.text.pop_back();
    }
}

}  // namespace

std::vector<HelpTopic> ParseHelpTopics(std::string_view fileText) {
    std::vector<HelpTopic> topics;
    std::unordered_set<int> taken;
    bool inTopic = false;
    bool keep = false;  // the current topic's context was not taken before
    for (std::string_view line : SplitLines(fileText)) {
        if (auto header = TopicHeader(line)) {
            if (inTopic && keep) {
                FinishTopic(topics.back());
            }
            inTopic = true;
            // insert reports whether the number is new. For a repeated one keep turns false, so
            // its lines are dropped up to the next header instead of joining the topic before it.
            keep = taken.insert(header->first).second;
            if (keep) {
                topics.push_back({header->first, std::string(header->second), {}});
            }
            continue;
        }
        if (inTopic && keep) {
            std::string& text = topics.back().text;
            // Blank lines are skipped until the topic has text; later ones are kept, since they
            // may separate paragraphs, and FinishTopic cuts the newlines left at the end.
            if (!text.empty() || !TrimSpaces(line).empty()) {
                text.append(line);
                text += '\n';
            }
        }
    }
    if (inTopic && keep) {
        FinishTopic(topics.back());
    }
    return topics;
}

// The result points into topics, so it holds only while that vector is unchanged. Null means no
// topic has the number.
const HelpTopic* FindHelpTopic(const std::vector<HelpTopic>& topics, int context) {
    for (const HelpTopic& topic : topics) {
        if (topic.context == context) {
            return &topic;
        }
    }
    return nullptr;
}

// The titles by context, made on the first link that needs one.
class TitleIndex {
  public:
    explicit TitleIndex(const std::vector<HelpTopic>& topics) : m_topics(topics) {}
    const HelpTopic* Find(int context) {
        if (!m_built) {
            for (const HelpTopic& topic : m_topics) {
                m_byContext.emplace(topic.context, &topic);  // the first one stays
            }
            m_built = true;
        }
        auto found = m_byContext.find(context);
        return found == m_byContext.end() ? nullptr : found->second;
    }

  private:
    // Held by reference, with the map pointing at its elements, so the vector must outlive the
    // index and stay unchanged.
    const std::vector<HelpTopic>& m_topics;
    std::unordered_map<int, const HelpTopic*> m_byContext;
    bool m_built = false;
};

std::vector<HelpSpan> SplitHelpLinks(std::string_view text, const std::vector<HelpTopic>& topics) {
    std::vector<HelpSpan> spans;
    TitleIndex titles(topics);
    auto addText = [&spans](std::string_view words) {
        if (words.empty()) {
            return;
        }
        // Rejected brackets arrive in pieces; joining them to the plain span before keeps one run
        // of words in one span.
        if (!spans.empty() && !spans.back().link) {
            spans.back().text.append(words);
        } else {
            spans.push_back({std::string(words), std::nullopt});
        }
    };
    // Both searches only move forward: the next "]]" found once serves every "[[" before
    // it, so the text is read a bounded number of times whatever its brackets.
    std::size_t done = 0;
    std::size_t close = 0;
    bool closeKnown = false;
    while (done < text.size()) {
        const std::size_t open = text.find("[[", done);
        // Search again only when the known "]]" lies before the inside of this "[[". In "[[[[5]]"
        // the first "[[" finds the close at 5 and is no link; the second, at 2, reuses that close
        // and links to 5. A close of npos also stays, as no later "]]" can exist.
        if (open != std::string_view::npos &&
            (!closeKnown || (close != std::string_view::npos && close < open + 2))) {
            close = text.find("]]", open + 2);
            closeKnown = true;
        }
        if (open == std::string_view::npos || close == std::string_view::npos) {
            addText(text.substr(done));
            break;
        }
        std::string_view inside = text.substr(open + 2, close - open - 2);
        // The number ends at the first byte that cannot be part of it; only then is the
        // bar looked for, so words that are no link are never searched through.
        std::size_t bar = inside.find_first_not_of("-0123456789");
        if (bar != std::string_view::npos && inside[bar] != '|') {
            bar = 0;  // no link
        }
        std::optional<int> context = WholeNumber(inside.substr(0, bar));
        if (!context) {
            // Not a link: keep the brackets and look again after them.
            addText(text.substr(done, open + 2 - done));
            done = open + 2;
            continue;
        }
        addText(text.substr(done, open - done));
        std::string words;
        if (bar != std::string_view::npos) {
            words = inside.substr(bar + 1);
        } else if (const HelpTopic* topic = titles.Find(*context)) {
            words = topic->title;
        } else {
            words = std::to_string(*context);
        }
        spans.push_back({std::move(words), context});
        done = close + 2;
    }
    return spans;
}

HelpContents ParseHelpContents(std::string_view fileText) {
    HelpContents contents;
    for (std::string_view line : SplitLines(fileText)) {
        line = TrimSpaces(line);
        if (line.starts_with(":Base ")) {
            contents.base = TrimSpaces(line.substr(6));
            continue;
        }
        if (line.starts_with(":Title ")) {
            contents.title = TrimSpaces(line.substr(7));
            continue;
        }
        auto entry = NumberAndRest(line);
        if (line.starts_with(':') || !entry || entry->first <= 0 || entry->second.empty()) {
            continue;
        }
        HelpContentsEntry item{entry->first, std::string(entry->second), std::nullopt};
        // The last '=' counts, so a name may hold others: "2 A=B=15" gives the name "A=B" and
        // context 15. When no whole number follows it, as in "1 x=y", the full text stays a
        // heading.
        std::size_t equals = entry->second.rfind('=');
        if (equals != std::string_view::npos) {
            if (std::optional<int> context = WholeNumber(entry->second.substr(equals + 1))) {
                item.name = TrimSpaces(entry->second.substr(0, equals));
                item.context = context;
            }
        }
        contents.entries.push_back(std::move(item));
    }
    return contents;
}

bool IsHelpText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const bool control = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        // char may be signed, and then the bytes of UTF-8 sequences would be negative and count as
        // control bytes.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || byte == 0x7F;
    });
    // A file that is empty, or holds just a byte order mark, is not help text.
    return !bytes.empty() && !control && IsStrictUtf8(bytes);
}

std::optional<std::string> ReadHelpText(IFileSystem& fileSystem, const std::string& path) {
    return IfKnown(fileSystem.ReadFile(path));
}

std::optional<std::string> FindContentsFile(IFileSystem& fileSystem, const std::string& helpFile) {
    std::string_view name = fileSystem.Paths().NameOf(helpFile);
    // Only the last extension goes: "a.b.hlp" looks for "a.b.cnt". A name without a dot is kept
    // whole, since substr takes npos as the rest.
    std::string wanted(name.substr(0, name.rfind('.')));
    wanted += ".cnt";
    const std::string folder(fileSystem.Paths().FolderOf(helpFile));
    // The wildcard match already ignores case; the name itself may hold '*' or '?'.
    const Result<std::unique_ptr<IFolder>> opened =
        fileSystem.OpenFolder(folder.empty() ? "." : folder);
    if (!opened) {
        return std::nullopt;
    }
    // A folder that cannot be listed has no contents file to offer.
    for (const FoundEntry& entry : (*opened)->Enumerate(wanted).ValueOr({})) {
        // A wanted name "a?b.cnt" also lists "axb.cnt", which this test drops. Where names differ
        // only in case, the first one listed is taken.
        if (EqualNoCase(entry.name, wanted)) {
            return fileSystem.Paths().Join(folder, entry.name);
        }
    }
    return std::nullopt;
}

}  // namespace morvane
