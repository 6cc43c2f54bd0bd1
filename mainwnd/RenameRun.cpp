// The start command and the run every rule shares: the walk over the list, the
// failed-rename sequence and the completion.
#include <system_error>

#include "CRenameDlg.h"
#include "ResourceIds.h"
#include "RunState.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kRunningStatus = "変更中ですのでしばらくお待ちください";
constexpr const char* kReadOnlyCaption = "ファイル名の変更";
constexpr const char* kReadOnlyQuestion = " は読み取り専用ファイルです。\n名前を変更しますか？";
constexpr const char* kRenameFailedStatus = "上書き禁止があったら解除してください";
constexpr const char* kRenameFailedCaption = "エラー";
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
// first batch small, so a short run looks little ahead, then growing, so a long run
// flushes a few dozen times.
constexpr std::int32_t kFirstJournalBatch = 64;
constexpr std::int32_t kLargestJournalBatch = 8192;
constexpr const char* kDoneStatus = "ファイル名変更終了";
constexpr const char* kDoneCaption = "変換終了";
constexpr const char* kDoneCount = "個のファイル名変更が終了しました";

}  // namespace

void CRenameDlg::OnStart() {
    const DialogModel& model = Model();
    Run(RuleOfModes(model.Check(kUpperMode) == 1, model.Check(kLowerMode) == 1,
                    model.Check(kExtensionMode) == 1),
        Passage::Direct);
}

// The plan is made once, from the list as it stands, in the folder held open from the
// plan to the end of the run, and carried out step by step.
void CRenameDlg::Run(RunKind kind, Passage passage) {
    const RenameRule& rule = RuleOf(kind);
    DialogModel& model = Model();
    if (rule.locksWindow) {
        SetStatus(kRunningStatus);
        // Nothing but help and the remember box takes input until the end.
        for (int id : FullSet()) {
            model.Enable(id, false);
        }
    }
    if (!CheckInputs(rule)) {
        return;
    }
    model.SetProgressRange(kProgress, 0, m_nEntryCount);
    RunState run;
    run.folder = m_fs.OpenFolder(m_szPath);
    run.isFile = KindsOfEntries();
    const PlanSource source{rule, m_inputs, m_nNumber, model.Entries(kCandidateList), run.isFile};
    run.planner = std::make_unique<RunPlanner>(source, *run.folder, m_fs.Paths(), passage);
    // Undo lists the files under the extension they had.
    m_journal.Prepare(*run.folder, m_szExt, run.planner->Volume());
    run.journalBatch = kFirstJournalBatch / 2;
    run.recordedAhead.assign(source.entries.size(), 0);
    const bool carriedOut = passage == Passage::Direct ? CarryOutPlan(rule, run)
                                                       : CarryOutThroughTemporaryNames(rule, run);
    run.folder.reset();
    if (carriedOut) {
        CompleteRun(rule, m_nEntryCount - run.declined);
    }
}

std::vector<bool> CRenameDlg::KindsOfEntries() const {
    std::vector<bool> isFile(static_cast<std::size_t>(m_nEntryCount));
    for (int i = 0; i < m_nEntryCount; ++i) {
        isFile[static_cast<std::size_t>(i)] = KindOfEntry(i) == EntryKind::File;
    }
    return isFile;
}

// Asks about an entry the run cannot write (or a folder entry, which names no file).
bool CRenameDlg::AskToRename(const std::string& entry) {
    return WindowSystem().MessageBox(kReadOnlyCaption,
                                     m_fs.Paths().Join(m_szPath, entry) + kReadOnlyQuestion,
                                     BoxKind::Question) == BoxAnswer::Yes;
}

// The plan's steps top to bottom. An entry answered No keeps its name and uses no number:
// the planner forms the steps after it again. Returns false when a rename failed and the
// run has ended.
bool CRenameDlg::CarryOutPlan(const RenameRule& rule, RunState& run) {
    DialogModel& model = Model();
    for (std::size_t i = 0; i < run.Plan().entries.size(); ++i) {
        // 1.
        model.SetProgressPos(kProgress, static_cast<int>(i));
        WindowSystem().RepaintNow();
        // 2, 3.
        const PlannedEntry& step = run.Plan().entries[i];
        if (step.action == PlanAction::PassOver) {
            continue;
        }
        // 5. Entries checked ahead by the journal's batch were not asked about.
        if (step.asks && !AskToRename(step.oldName)) {
            ++run.declined;
            run.planner->Decline(i);
            continue;
        }
        if (!MakeStep(rule, run, i)) {
            return false;
        }
    }
    return true;
}

// 4, 6. The rename of one planned step, recorded in the journal before it is made; the
// disk has the last word, whatever the plan expected.
bool CRenameDlg::MakeStep(const RenameRule& rule, RunState& run, std::size_t index) {
    const PlannedEntry step = run.Plan().entries[index];
    const bool isFile = step.action != PlanAction::Folder;
    // A rename to the same name changes nothing to undo.
    if (isFile && step.newName != step.oldName && index >= run.journaledUpTo) {
        JournalAhead(run, index);
    }
    // Renamed inside the folder only, never over another file, and never to a name
    // holding a wildcard typed into a field. A folder entry is never renamed.
    const bool refused = !isFile || RefusesNewName(m_inputs, step.oldName, step.newName);
    const RenameResult renamed =
        refused ? RenameResult{std::make_error_code(std::errc::invalid_argument), {}}
                : run.folder->Rename(step.oldName, step.newName);
    if (!renamed) {
        m_journal.Cancel(RecordsAheadFrom(run, index));
        FailRename(rule, renamed, step.oldName, step.newName);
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
void CRenameDlg::JournalAhead(RunState& run, std::size_t index) {
    const std::vector<PlannedEntry>& steps = run.Plan().entries;
    run.journalBatch = std::min(run.journalBatch * 2, kLargestJournalBatch);
    std::int32_t records = 0;
    std::size_t i = index;
    for (; i < steps.size() && records < run.journalBatch; ++i) {
        const PlannedEntry& step = steps[i];
        if (i != index && (step.asks || step.action == PlanAction::NotReached)) {
            break;  // the run asks about it first, or never gets there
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
            ++i;
            break;
        }
    }
    run.journaledUpTo = i;
    m_journal.Flush();
}

// The plan looked at each file once already; a file it could not tell is looked at now.
std::optional<FileIdentity> CRenameDlg::IdentityBeforeRename(const RunState& run,
                                                             std::size_t index) const {
    std::optional<FileIdentity> identity = run.planner->IdentityFound(index);
    return identity ? identity : run.folder->IdentityOf(run.Plan().entries[index].oldName);
}

std::size_t CRenameDlg::RecordsAheadFrom(const RunState& run, std::size_t index) const {
    std::size_t count = 0;
    for (std::size_t i = index; i < run.journaledUpTo; ++i) {
        count += run.recordedAhead[i];
    }
    return count;
}

// Entries renamed before the failure keep their new names, and the list keeps showing
// what it showed until it is refreshed.
void CRenameDlg::FailRename(const RenameRule& rule, const RenameResult& result,
                            const std::string& entry, const std::string& newName) {
    m_journal.Finish();
    SetStatus(kRenameFailedStatus);
    std::string message = kRenameFailed;
    message.append(kCauseLine).append(m_fs.ErrorText(result.error));
    if (!result.strandedName.empty()) {
        message.append(kStrandedBefore).append(result.strandedName).append(kStrandedAfter);
    } else if (result.lost) {
        message.append(kLostBefore).append(entry).append(kLostBetween);
        message.append(newName).append(kLostAfter);
    }
    WindowSystem().MessageBox(kRenameFailedCaption, message, BoxKind::Warning);
    ResetAfterRun(rule);
    Model().SetProgressPos(kProgress, 0);
}

void CRenameDlg::CompleteRun(const RenameRule& rule, int done) {
    m_journal.Finish();
    DialogModel& model = Model();
    // 1.
    if (rule.swapsExtensionFields) {
        SwapExtensionFields();
    }
    // 2 to 5. Entries passed over count as done; those the user declined do not.
    model.SetProgressPos(kProgress, m_nEntryCount);
    SetStatus(kDoneStatus);
    WindowSystem().MessageBox(kDoneCaption, std::to_string(done) + kDoneCount,
                              BoxKind::Information);
    model.SetProgressPos(kProgress, 0);
    // 6, 7. The fresh listing shows the files under the extension they have now.
    model.ResetContent(kCandidateList);
    if (RefreshFields()) {
        m_szPath = m_strFolder;
        PushFields();
    }
    m_szMask = "*." + (rule.listing == ListingExtension::NewExtension ? m_szNewExt : m_szExt);
    ListFolder();
    // 8.
    ResetAfterRun(rule);
}

// After a completed change the extension field shows the new extension and the
// new-extension field is empty; pushing them re-lists the folder at once. A failed run
// never gets here, so the old extension then stays and a refresh shows what is left.
void CRenameDlg::SwapExtensionFields() {
    if (!RefreshFields()) {
        return;
    }
    m_strExtension = m_strNewExtension;
    m_strNewExtension.clear();
    PushFields();
}

void CRenameDlg::ResetAfterRun(const RenameRule& rule) {
    ResetControls();
    if (rule.disablesSerialOnly) {
        // The rename group box goes too, although the mode button enabled it.
        for (int id : SerialOnlyControls()) {
            Model().Enable(id, false);
        }
    }
}

}  // namespace morvane
