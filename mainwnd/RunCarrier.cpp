// The direct run every rule shares: the walk over the plan, each step journalled ahead of
// its rename, and the failed-rename text.
#include "RunCarrier.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "RunState.h"
#include "UnopenedFolder.h"

namespace morvane {

namespace {

constexpr const char* kRenameFailed =
    "ファイル名変更に失敗しました\n\n"
    "・リストを更新してみてください\n"
    "・変更後のファイル名を変えてみてください\n"
    "・ファイル名には使用できない文字もあります\n"
    "・ファイル名は重複できません";
// The line added with the cause the system gave, so the user learns which of the hints
// applies.
constexpr const char* kCauseLine = "\n・原因：";
// The line added when a change of case went wrong halfway and the file could not be
// given its old name back: the user must be able to find it.
constexpr const char* kStrandedBefore = "\n・このファイルは今「";
constexpr const char* kStrandedAfter = "」という名前になっています";
// The line added when the file is under neither name after the failure.
constexpr const char* kLostBefore = "\n・「";
constexpr const char* kLostBetween = "」は元の名前でも「";
constexpr const char* kLostAfter = "」でも見つかりません";
// Journal records are written ahead of their renames in batches, one flush each: the
// first small, so that a short run looks little ahead and its first rename comes soon,
// then every record up to the next question in one, so that a long run waits for the
// disk about once rather than once per few thousand files.
constexpr std::int32_t kFirstJournalBatch = 256;

}  // namespace

// The plan is made once, from the list as it stands, in the folder held open from the
// plan to the end of the run, and carried out step by step.
RunOutcome RunCarrier::Carry(const PlanSource& source, const std::string& folderPath,
                             const std::string& extension, Passage passage) {
    return Carry(source, m_fs.OpenFolder(folderPath), extension, passage);
}

RunOutcome RunCarrier::Carry(const PlanSource& source, Result<std::unique_ptr<IFolder>> opened,
                             const std::string& extension, Passage passage) {
    m_talk.SetRunProgressRange(static_cast<int>(source.entries.size()));
    RunState run;
    run.inputs = &source.inputs;
    // A folder that cannot be opened is planned as one where nothing can be renamed.
    const bool folderOpen = static_cast<bool>(opened);
    run.folder = FolderOrUnopened(std::move(opened));
    run.planner = std::make_unique<RunPlanner>(source, *run.folder, m_fs.Paths(), passage);
    // Undo lists the files under the extension they had.
    m_journal.Prepare(*run.folder, folderOpen, extension, run.planner->Volume());
    run.journalBatch = kFirstJournalBatch;
    run.recordedAhead.assign(source.entries.size(), 0);
    RunOutcome outcome;
    outcome.completed =
        passage == Passage::Direct ? CarryOutPlan(run) : CarryOutThroughTemporaryNames(run);
    outcome.declined = run.declined;
    run.folder.reset();
    if (outcome.completed) {
        m_journal.Finish();
    }
    outcome.plan = run.planner->TakePlan();
    return outcome;
}

// The plan's steps top to bottom. An entry answered No keeps its name and uses no number:
// the planner forms the steps after it again. Returns false when a rename failed and the
// run has ended.
bool RunCarrier::CarryOutPlan(RunState& run) {
    for (std::size_t i = 0; i < run.Plan().entries.size(); ++i) {
        // 1.
        m_talk.SetRunProgress(static_cast<int>(i));
        // 2, 3.
        const PlannedEntry& step = run.Plan().entries[i];
        if (step.action == PlanAction::PassOver) {
            continue;
        }
        // 5. Entries checked ahead by the journal's batch were not asked about.
        if (step.asks && !m_talk.AskToRename(step.oldName)) {
            ++run.declined;
            run.planner->Decline(i);
            continue;
        }
        if (!MakeStep(run, i)) {
            return false;
        }
    }
    return true;
}

// 4, 6. The rename of one planned step, recorded in the journal before it is made; the
// disk has the last word, whatever the plan expected.
bool RunCarrier::MakeStep(RunState& run, std::size_t index) {
    // The planner forms the steps after this one again only once its rename is made.
    const PlannedEntry& step = run.Plan().entries[index];
    const bool isFile = step.action != PlanAction::Folder;
    // A rename to the same name changes nothing to undo.
    if (isFile && step.newName != step.oldName) {
        if (index >= run.journaledUpTo) {
            JournalAhead(run, index);
        } else if (index >= run.flushedUpTo) {
            // The batch flushed while the last one's files were renamed is on the disk.
            m_journal.Settle();
            run.flushedUpTo = run.journaledUpTo;
        }
    }
    // Renamed inside the folder only, never over another file, and never to a name
    // holding a wildcard typed into a field. A folder entry is never renamed.
    const bool refused = !isFile || RefusesNewName(*run.inputs, step.oldName, step.newName);
    const RenameResult renamed =
        refused ? RenameResult{std::make_error_code(std::errc::invalid_argument), {}}
                : run.folder->Rename(step.oldName, step.newName);
    if (!renamed) {
        m_journal.Cancel(RecordsAheadFrom(run, index));
        FailRename(renamed, step.oldName, step.newName);
        return false;
    }
    if (run.recordedAhead[index] != 0) {
        m_journal.Renamed(*run.folder, step.newName);
    }
    if (StopsRun(step.action)) {
        run.planner->RenamedAfterAll(index);
    }
    return true;
}

// Writes the journal record of the step about to be made, and those of the steps after it
// that the run will make without a question, as long as the plan goes on: each with the
// name the plan gives and the identity of its file. They reach the disk together, before
// the first of their renames. A record whose rename is never made (the run stopped, the
// program ended) names a file still under its old name, which undo passes over.
//
// A batch that ends at its limit is followed by the next, to the next question: the first
// goes to the disk while the next is written, and the next while the first one's files
// are renamed, so that a long run waits for the disk about once.
void RunCarrier::JournalAhead(RunState& run, std::size_t index) {
    const std::int32_t batch = std::exchange(run.journalBatch, kEveryRecord);
    const WrittenBatch first = WriteBatch(run, index, batch, true);
    const std::size_t end = first.end;
    run.journaledUpTo = end;
    if (!first.cut) {
        m_journal.Flush();
        run.flushedUpTo = end;
        return;
    }
    m_journal.FlushAhead();
    run.journaledUpTo = WriteBatch(run, end, kEveryRecord, false).end;
    m_journal.Settle();
    run.flushedUpTo = end;
    if (run.journaledUpTo != end) {
        m_journal.FlushAhead();
    }
}

// The records of the steps from index on, at most limit of them; the step at index may be
// one asked about already.
RunCarrier::WrittenBatch RunCarrier::WriteBatch(RunState& run, std::size_t index,
                                                std::int32_t limit, bool answered) {
    const std::vector<PlannedEntry>& steps = run.Plan().entries;
    std::int32_t records = 0;
    std::size_t i = index;
    for (; i < steps.size(); ++i) {
        const PlannedEntry& step = steps[i];
        if ((i != index || !answered) && (step.asks || step.action == PlanAction::NotReached)) {
            return {i, false};  // the run asks about it first, or never gets there
        }
        if (records == limit) {
            return {i, true};
        }
        if (step.action == PlanAction::PassOver) {
            continue;
        }
        if (step.newName != step.oldName) {
            m_journal.Write(step.oldName, step.newName, IdentityBeforeRename(run, i));
            run.recordedAhead[i] = 1;
            ++records;
        }
        if (StopsRun(step.action)) {
            return {i + 1, false};
        }
    }
    return {i, false};
}

// The plan looked at each file once already; a file it could not tell is looked at now.
std::optional<FileIdentity> RunCarrier::IdentityBeforeRename(const RunState& run,
                                                             std::size_t index) const {
    std::optional<FileIdentity> identity = run.planner->IdentityFound(index);
    return identity ? identity : IfKnown(run.folder->IdentityOf(run.Plan().entries[index].oldName));
}

std::size_t RunCarrier::RecordsAheadFrom(const RunState& run, std::size_t index) const {
    std::size_t count = 0;
    for (std::size_t i = index; i < run.journaledUpTo; ++i) {
        count += run.recordedAhead[i];
    }
    return count;
}

// Entries renamed before the failure keep their new names.
void RunCarrier::FailRename(const RenameResult& result, const std::string& entry,
                            const std::string& newName) {
    m_journal.Finish();
    m_talk.RenameFailed(result, entry, newName);
}

std::string RenameFailedText(const RenameResult& result, const std::string& entry,
                             const std::string& newName, ISystem& system) {
    std::string message = kRenameFailed;
    message.append(kCauseLine).append(system.ErrorText(result.error));
    if (!result.strandedName.empty()) {
        message.append(kStrandedBefore).append(result.strandedName).append(kStrandedAfter);
    } else if (result.lost) {
        message.append(kLostBefore).append(entry).append(kLostBetween);
        message.append(newName).append(kLostAfter);
    }
    return message;
}

}  // namespace morvane
