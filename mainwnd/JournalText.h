// The text of a run's journal: a first line naming the format, then tab-separated lines
//   folder <path>                   the folder, as the system resolved it when the run began
//   identity <volume> <file> <born> the folder's identity
//   started <seconds>               when the run began (seconds since 1970, UTC)
//   extension <ext>                 what the run listed, which undo lists again
//   rename <old> <new> <volume> <file> <born>
//                                   one per rename, on the disk before the rename is made,
//                                   with the identity of the file it renames
//   failed                          the rename of the last record standing was not made
//   moved <n> <volume> <file> <born>
//                                   record n (counted from 0) names its file by this
//                                   identity, which the volume gave it with its new name
// Identities and numbers are hexadecimal, times decimal. '%', tab, line ends and other
// control bytes in a path or name are written as %XX, so any name reads back as the same
// bytes; a control byte written as it is, or a NUL in a path or name, is no journal of this
// program. A last line without its line end was cut short by a crash and is not part of
// the journal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"

namespace morvane {

struct JournalRecord {
    std::string oldName;
    std::string newName;
    FileIdentity identity;  // of the file, under its new name
};

struct JournalContent {
    std::string folder;
    FileIdentity folderIdentity;
    std::int64_t started = 0;
    std::string extension;
    std::vector<JournalRecord> records;
};

std::string JournalHead(std::string_view folder, const FileIdentity& folderIdentity,
                        std::int64_t started, std::string_view extension);
std::string JournalRecordLine(std::string_view oldName, std::string_view newName,
                              const FileIdentity& identity);
// The same line added to text.
void AppendJournalRecord(std::string& text, std::string_view oldName, std::string_view newName,
                         const FileIdentity& identity);
std::string JournalFailedLine();
std::string JournalMovedLine(std::size_t record, const FileIdentity& identity);

// Nothing when the text is not a whole journal of this format: its folder must be a full
// path by paths, every name a single entry of a folder.
std::optional<JournalContent> ParseJournal(std::string_view text, const PathRules& paths);

}  // namespace morvane
