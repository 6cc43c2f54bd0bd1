// The journal of one run, which undo reads: the folder the run held, by its full path and
// its identity, the time it began and the extension it listed, then one record per rename,
// each on the disk before its rename is made and naming the file by its identity. A file
// of its own for every run (JournalFolder), locked while the run writes it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"
#include "JournalFolder.h"
#include "System.h"

namespace morvane {

class RunJournal {
  public:
    RunJournal(ISystem& system, JournalFolder& journals) : m_system(system), m_journals(journals) {}

    // A run in folder, which lists extension afterwards, is about to rename: the next
    // Write starts a journal of its own. folderOpen says whether the folder could be opened
    // (a run in one that could not journals nothing); volume is what the run's plan read of
    // the folder's volume.
    void Prepare(IFolder& folder, bool folderOpen, std::string extension,
                 const VolumeFacts& volume);
    // Adds the record of the rename of the file identity names (and the head first, when it
    // is the run's first); it is in the file and on the disk once Flush returns. False when
    // the journal cannot be written: the run then goes on without one, and leaves no older
    // journal that undo could take for it.
    bool Write(std::string_view oldName, std::string_view newName,
               const std::optional<FileIdentity>& identity);
    bool Flush();
    // Flush, where the system can do it while the run goes on: the records written so far
    // are on the disk once Settle has returned, or the journal is given up as when a flush
    // fails. Records may be written meanwhile; a flush settles the one before first.
    bool FlushAhead();
    void Settle();
    // The rename of the next record was made: where the volume gave the file another
    // identity with its new name, the journal learns it. Returns the file's identity now.
    // On a volume that keeps identities through renames the file is not looked at again:
    // the record's identity is the file's, or the rename took another file (one put in
    // its place since the record was made), which undo then leaves alone.
    std::optional<FileIdentity> Renamed(IFolder& folder, const std::string& newName);
    // The renames of the last count records were not made; records written after them
    // follow the ones still standing.
    void Cancel(std::size_t count);
    // The run has ended: the journal is finished and its lock let go.
    void Finish();

  private:
    void Start();
    void Deliver();  // the records written so far to the file, not yet to the disk
    void Abandon();

    ISystem& m_system;
    JournalFolder& m_journals;
    bool m_folderOpen = false;
    std::string m_folderPath;
    std::optional<FileIdentity> m_folderIdentity;
    std::int64_t m_startTime = 0;
    std::string m_extension;
    bool m_keepsIdentities = false;
    std::unique_ptr<IJournalFile> m_file;
    std::uint64_t m_number = 0;
    bool m_started = false;
    bool m_failed = false;
    std::string m_pending;    // written, not yet in the file
    bool m_unsynced = false;  // in the file, not yet flushed to the disk
    bool m_flushing = false;  // a flush ahead goes on
    // Of every record standing (written and not cancelled), in order; the journal is
    // removed at the end when none stands.
    std::deque<FileIdentity> m_written;  // grows without moving what it holds
    std::size_t m_renamed = 0;           // records whose rename was made
};

}  // namespace morvane
