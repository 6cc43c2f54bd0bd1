// The help as both help viewers show it: the topics of a help file and the contents
// beside it, read once through the program's file system.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "FileSystem.h"
#include "HelpFile.h"

namespace morvane {

struct HelpBook {
    std::vector<HelpTopic> topics;  // never empty
    // From the contents file beside the help file (same name, ".cnt"); without a
    // readable one, no title and one entry per topic in file order.
    HelpContents contents;
};

// Why a help file cannot be shown.
enum class HelpFault {
    CannotRead,  // no such file, or it cannot be read
    NotHelp,     // it can be read but holds no topic of the program's help format
};

using HelpBookOrFault = std::variant<HelpBook, HelpFault>;

// Reads the help file (a path in the file system's bytes) and its contents.
[[nodiscard]] HelpBookOrFault LoadHelpBook(IFileSystem& fileSystem, const std::string& helpFile);

}  // namespace morvane
