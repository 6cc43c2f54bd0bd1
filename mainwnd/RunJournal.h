// The journal of the last run, which undo reads: the folder and the extension the run
// listed, then one record per rename, each on the disk before its rename is made. One
// file in the state folder, replaced by the next run that renames anything.
//
// The text: a first line naming the format, then tab-separated lines
//   folder <path> / extension <ext> / rename <old> <new>
// and a line "failed" after a record whose rename was not made,
// with '%', tab, line ends and other control bytes written as %XX, so any name reads
// back as the same bytes. A last line without its line end was cut short by a crash
// and is not part of the journal.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace morvane {

struct JournalRecord {
    std::string oldName;
    std::string newName;
};

struct JournalContent {
    std::string folder;
    std::string extension;
    std::vector<JournalRecord> records;
};

std::string JournalHead(std::string_view folder, std::string_view extension);
std::string JournalRecordLine(std::string_view oldName, std::string_view newName);
// Nothing when the text is not a journal.
std::optional<JournalContent> ParseJournal(std::string_view text);

class RunJournal {
  public:
    explicit RunJournal(IFileSystem& fileSystem) : m_fs(fileSystem) {}

    // Where the journal is; empty when there is no state folder.
    std::string Path();
    // A run in folder that lists extension afterwards is about to rename: the next
    // Record starts a fresh journal for it.
    void Prepare(std::string folder, std::string extension);
    // Adds the record (and the head first, when it is the run's first); it is in the file
    // and on the disk once Flush returns. False when the journal cannot be written: the run then
    // goes on without one, and leaves no older journal that undo could take for it.
    bool Write(std::string_view oldName, std::string_view newName);
    bool Flush();
    // The renames of the last count records were not made.
    void Cancel(std::size_t count);
    // The run has ended; every record is already on the disk.
    void Finish();

    // The last run's journal, or nothing when there is none or it cannot be read.
    std::optional<JournalContent> Read();
    // The number of renames the journal can undo.
    std::size_t UndoableCount();
    bool Remove();

  private:
    void Abandon();

    IFileSystem& m_fs;
    std::unique_ptr<IAppendFile> m_file;
    std::string m_folder;
    std::string m_extension;
    bool m_started = false;
    bool m_failed = false;
    std::string m_pending;  // written, not yet flushed
};

}  // namespace morvane
