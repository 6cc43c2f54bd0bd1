// The program's help format, read by the help viewer.
//
// The help file holds topics, each opened by a line "#topic <context> <title>" and
// followed by its text up to the next topic line. Lines before the first topic are
// notes for the writer and are not shown. In a topic's text, "[[<context>]]" links to
// another topic under its title and "[[<context>|words]]" under the words given.
//
// The contents file is the classic text contents layout: ":Base <help file>" and
// ":Title <title>" lines, then one line per entry, "<level> <heading>" for a heading
// and "<level> <name>=<context>" for a topic. Other ":" lines and blank lines are
// ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"

namespace morvane {

struct HelpTopic {
    int context = 0;
    std::string title;
    std::string text;  // lines joined with '\n', without trailing blank lines
};

// The topics in file order. A context number given twice keeps its first topic; a
// "#topic" line without a positive number is ordinary text.
std::vector<HelpTopic> ParseHelpTopics(std::string_view fileText);
const HelpTopic* FindHelpTopic(const std::vector<HelpTopic>& topics, int context);

// A piece of a topic's text: plain words, or words that link to a topic.
struct HelpSpan {
    std::string text;
    std::optional<int> link;
};
// Splits a topic's text at its links; a link without words takes the linked topic's
// title (or shows its number when no such topic exists). Malformed brackets are text.
std::vector<HelpSpan> SplitHelpLinks(std::string_view text, const std::vector<HelpTopic>& topics);

struct HelpContentsEntry {
    int level = 1;
    std::string name;
    std::optional<int> context;  // nothing for a heading
};

struct HelpContents {
    std::string base;
    std::string title;
    std::vector<HelpContentsEntry> entries;
};

HelpContents ParseHelpContents(std::string_view fileText);

// True when bytes can be the program's help or contents file: UTF-8 text with no control
// bytes but tab, line ends and form feed. A binary help file of another program (a
// Windows .hlp begins with 3F 5F 03 00) or text in another character set is not, and
// would only show as garbage.
bool IsHelpText(std::string_view bytes);

// The whole file as bytes, or nothing when it cannot be read.
std::optional<std::string> ReadHelpText(IFileSystem& fileSystem, const std::string& path);

// The contents file of a help file: the file beside it with the same name and the
// extension ".cnt", ASCII letters compared without case (MORVANE.HLP has Morvane.cnt).
std::optional<std::string> FindContentsFile(IFileSystem& fileSystem, const std::string& helpFile);

}  // namespace morvane
