// The start command and what the window makes of a run: its lock, its progress bar, the
// read-only question and the failed-rename box, and the completion. The run itself is
// the window-free RunCarrier.
#include <system_error>

#include "CRenameDlg.h"
#include "ResourceIds.h"
#include "RunCarrier.h"
#include "RunTexts.h"

namespace morvane {

using namespace res;
using namespace run_text;

namespace {

constexpr const char* kRunningStatus = "変更中ですのでしばらくお待ちください";
constexpr const char* kReadOnlyCaption = "ファイル名の変更";
constexpr const char* kRenameFailedStatus = "上書き禁止があったら解除してください";
constexpr const char* kRenameFailedCaption = "エラー";
constexpr const char* kDoneStatus = "ファイル名変更終了";
constexpr const char* kDoneCaption = "変換終了";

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
    const std::vector<bool> isFile = KindsOfEntries();
    const PlanSource source{rule, m_inputs, m_nNumber, model.Entries(kCandidateList), isFile};
    m_runRule = &rule;
    RunCarrier carrier(m_fs, m_system, m_journal, *this);
    const RunOutcome outcome = carrier.Carry(source, m_szPath, m_inputs.extension, passage);
    if (outcome.completed) {
        // A rule of files alone counts the files it renamed, not the entries it passed.
        CompleteRun(rule, rule.filesOnly ? outcome.plan.renamed : m_nEntryCount - outcome.declined);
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

void CRenameDlg::SetRunProgressRange(int total) {
    Model().SetProgressRange(kProgress, 0, total);
}

void CRenameDlg::SetRunProgress(int done) {
    Model().SetProgressPos(kProgress, done);
    WindowSystem().RepaintNow();
}

// Entries renamed before the failure keep their new names, and the list keeps showing
// what it showed until it is refreshed.
void CRenameDlg::RenameFailed(const RenameResult& result, const std::string& entry,
                              const std::string& newName) {
    SetStatus(kRenameFailedStatus);
    WindowSystem().MessageBox(kRenameFailedCaption,
                              RenameFailedText(result, entry, newName, m_system), BoxKind::Warning);
    ResetAfterRun(*m_runRule);
    Model().SetProgressPos(kProgress, 0);
}

void CRenameDlg::CompleteRun(const RenameRule& rule, int done) {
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
    m_szMask = "*." + (rule.listing == ListingExtension::NewExtension ? m_inputs.newExtension
                                                                      : m_inputs.extension);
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
    // A rule without a mode button leaves the controls as the mode the window is in.
    const bool serialOnlyOff = rule.modeButton == kNoModeButton ? Model().Check(kSerialMode) != 1
                                                                : rule.disablesSerialOnly;
    if (serialOnlyOff) {
        // The rename group box goes too, although the mode button enabled it.
        for (int id : SerialOnlyControls()) {
            Model().Enable(id, false);
        }
    }
}

}  // namespace morvane
