// The journals of the runs: one file per run in the state folder, named by a number that
// grows with every run ("run-0000000042.journal"). A journal is locked while its run or an
// undo of it goes on; one that nobody holds is finished, whether its run ended or was
// killed. Undo offers the newest finished journal, as long as this window has not learnt
// that a later run went without one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "JournalText.h"
#include "System.h"

namespace morvane {

// A finished journal taken for an undo: nobody else can take it while this lives.
struct FinishedRun {
    std::uint64_t number = 0;
    std::unique_ptr<IJournalFile> file;
    JournalContent content;
};

class JournalFolder {
  public:
    JournalFolder(IFileSystem& fileSystem, ISystem& system) : m_fs(fileSystem), m_system(system) {}

    // --- for a run
    // A new journal under the next free number, locked; null, with error set, when none
    // can be made.
    std::unique_ptr<IJournalFile> CreateNext(std::uint64_t& number, std::error_code& error);
    // Removes the journal of a run that has nothing to undo, or that could not be
    // written whole.
    void Remove(std::uint64_t number);
    // Keeps the newest journals, and those in use; the journal of the former format goes.
    void Prune();
    // A run goes on without its journal: no older journal may be taken for its undo. Those
    // that can be removed are; the rest are never offered by this window.
    void ForgetOlderRuns();

    // --- for an undo
    // Whether a finished run can be offered; cheap, and waits for nothing.
    bool HasFinishedRun();
    // The newest finished run, whole and locked.
    std::optional<FinishedRun> TakeNewest();
    // Whether a newer run, or an undo, goes on in run's folder in another window now.
    bool InUseInItsFolder(const FinishedRun& run);
    // The run is undone: its journal goes, or, where it cannot, is never offered again here.
    bool Retire(FinishedRun& run);

    // Where the journal numbered number lies; empty without a state folder.
    std::string PathOf(std::uint64_t number);

  private:
    std::string Folder();
    // The numbers of the journals there, ascending; nothing when the folder cannot be read.
    std::optional<std::vector<std::uint64_t>> Numbers();
    bool Offered(std::uint64_t number) const;
    std::optional<FinishedRun> TakeFinished(std::uint64_t number, std::size_t maxBytes);
    bool RemoveFinished(std::uint64_t number);

    IFileSystem& m_fs;
    ISystem& m_system;
    // Journals up to this number are never offered: a later run went without one.
    std::uint64_t m_forgottenUpTo = 0;
    std::set<std::uint64_t> m_retired;
};

}  // namespace morvane
