// The carrying-out of a run's plan, without a window: the plan is made once in the folder
// held open to the end, each step is recorded in the journal ahead of its rename and then
// made, the disk having the last word. What the run asks and tells (the read-only
// question, its progress, a failed rename) goes through IRunTalk, which the window answers
// with its message boxes and progress bar and the command line with its terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "RunJournal.h"
#include "RunPlan.h"
#include "System.h"

namespace morvane {

struct RunState;
struct RenameMove;

// How far a run or an undo has come: positions from 0 up to the range given last.
class IRunProgress {
  public:
    virtual ~IRunProgress() = default;
    virtual void SetRunProgressRange(int total) = 0;
    virtual void SetRunProgress(int done) = 0;
    // The work is over: nothing is in progress any more.
    virtual void EndRunProgress() = 0;
};

class IRunTalk : public virtual IRunProgress {
  public:
    // The run cannot write entry (a read-only file), or entry names no file: true renames
    // it all the same, false leaves it under its name.
    virtual bool AskToRename(const std::string& entry) = 0;
    // The rename of entry to newName failed and the run has ended; its journal is
    // finished, and the files renamed before keep their new names.
    virtual void RenameFailed(const RenameResult& result, const std::string& entry,
                              const std::string& newName) = 0;
};

// How a run ended.
struct RunOutcome {
    bool completed = false;     // false: a rename failed, and RenameFailed was told
    std::int32_t declined = 0;  // files the answer No left under their names
    RunPlan plan;               // the plan as it stood at the end, the answers in it
};

class RunCarrier {
  public:
    RunCarrier(IFileSystem& fileSystem, ISystem& system, RunJournal& journal, IRunTalk& talk)
        : m_fs(fileSystem), m_system(system), m_journal(journal), m_talk(talk) {}

    // Plans source in folderPath and carries the plan out; undo lists the files under
    // extension. The journal is finished when this returns.
    RunOutcome Carry(const PlanSource& source, const std::string& folderPath,
                     const std::string& extension, Passage passage);
    // The same in the folder opened for it (source's listing was read there), or in one
    // that could not be opened, where nothing can be renamed.
    RunOutcome Carry(const PlanSource& source, Result<std::unique_ptr<IFolder>> opened,
                     const std::string& extension, Passage passage);

  private:
    bool CarryOutPlan(RunState& run);
    bool MakeStep(RunState& run, std::size_t index);
    void JournalAhead(RunState& run, std::size_t index);
    struct WrittenBatch {
        std::size_t end;  // the step after the batch's last
        bool cut;         // the batch ended at its limit, and the next may follow at once
    };
    WrittenBatch WriteBatch(RunState& run, std::size_t index, std::int32_t limit, bool answered);
    std::size_t RecordsAheadFrom(const RunState& run, std::size_t index) const;
    std::optional<FileIdentity> IdentityBeforeRename(const RunState& run, std::size_t index) const;
    bool CarryOutThroughTemporaryNames(RunState& run);
    std::size_t MoveInOrder(RunState& run, const std::vector<RenameMove>& moves, std::size_t first,
                            std::vector<std::optional<FileIdentity>>& identities,
                            RenameResult& failure);
    void FailRename(const RenameResult& result, const std::string& entry,
                    const std::string& newName);

    IFileSystem& m_fs;
    ISystem& m_system;
    RunJournal& m_journal;
    IRunTalk& m_talk;
};

// The failed-rename box's text, with the cause the system gave and, where a change of case
// went wrong halfway, where the file is now.
std::string RenameFailedText(const RenameResult& result, const std::string& entry,
                             const std::string& newName, ISystem& system);

}  // namespace morvane
