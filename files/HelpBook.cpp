/*
 * Loads a help file into topics plus a contents list, or gives the reason it cannot. The topics
 * alone decide success: a missing, unreadable or unusable contents file never fails the load.
 */
#include "HelpBook.h"

#include <optional>

namespace morvane {
namespace {

HelpContents ReadContents(IFileSystem& fileSystem, const std::string& helpFile) {
    if (std::optional<std::string> contentsFile = FindContentsFile(fileSystem, helpFile)) {
        std::optional<std::string> text = ReadHelpText(fileSystem, *contentsFile);
        if (text && IsHelpText(*text)) {
            return ParseHelpContents(*text);
        }
    }
    return {};
}

}  // namespace

HelpBookOrFault LoadHelpBook(IFileSystem& fileSystem, const std::string& helpFile) {
    const std::optional<std::string> text = ReadHelpText(fileSystem, helpFile);
    if (!text) {
        return HelpFault::CannotRead;
    }
    HelpBook book;
    // A binary help file of another program, or text in another character set, would
    // only show as garbage.
    if (IsHelpText(*text)) {
        book.topics = ParseHelpTopics(*text);
    }
    if (book.topics.empty()) {
        return HelpFault::NotHelp;
    }
    book.contents = ReadContents(fileSystem, helpFile);
    // Contents that parsed but held no entry come here too; their title and base stay, and the
    // topics fill the list at level 1.
    if (book.contents.entries.empty()) {
        for (const HelpTopic& topic : book.topics) {
            book.contents.entries.push_back({1, topic.title, topic.context});
        }
    }
    return book;
}

}  // namespace morvane
