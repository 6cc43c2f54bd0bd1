// The start command and the run every rule shares: the walk over the list, the
// failed-rename sequence and the completion.
#include <system_error>

#include "CRenameDlg.h"
#include "ResourceIds.h"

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
                    model.Check(kExtensionMode) == 1));
}

void CRenameDlg::Run(RunKind kind) {
    const RenameRule& rule = RuleOf(kind);
    DialogModel& model = Model();
    m_nSkipped = 0;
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
    m_folder = m_fs.OpenFolder(m_szPath);
    // Undo lists the files under the extension they had.
    m_journal.Prepare(*m_folder, m_szExt);
    m_nJournaled = 0;
    m_nJournalBatch = kFirstJournalBatch / 2;
    m_recordedAhead.assign(static_cast<std::size_t>(m_nEntryCount), 0);
    if (RunEntryLoop(rule)) {
        CompleteRun(rule);
    }
}

// Walks the list as it stands, top to bottom, reading each entry by its index, in the
// folder held open in m_folder. Returns false when a rename failed and the run has ended.
bool CRenameDlg::RunEntryLoop(const RenameRule& rule) {
    DialogModel& model = Model();
    for (m_nIndex = 0; m_nIndex < m_nEntryCount; ++m_nIndex) {
        // 1.
        model.SetProgressPos(kProgress, m_nIndex);
        WindowSystem().RepaintNow();
        // 2, 3.
        m_szEntry = model.EntryText(kCandidateList, m_nIndex);
        if (!m_szEntry.empty() && m_szEntry[0] == '[') {
            continue;
        }
        // 4.
        m_szOldPath = m_fs.Paths().Join(m_szPath, m_szEntry);
        rule.formName(m_inputs, m_szEntry, m_nNumber, m_szNewName);
        // 5. A folder, back or drive entry names no file, whatever file its text may
        //    name: it is asked about and cannot be renamed, without a look at the disk.
        const bool isFile = KindOfEntry(m_nIndex) == EntryKind::File;
        const bool checkedAhead = m_nIndex < m_nJournaled;
        m_bSkip = 0;
        if (!checkedAhead && (!isFile || !m_folder->Access(m_szEntry, AccessMode::ReadWrite))) {
            m_szMessage = m_szOldPath + kReadOnlyQuestion;
            if (WindowSystem().MessageBox(kReadOnlyCaption, m_szMessage, BoxKind::Question) !=
                BoxAnswer::Yes) {
                m_bSkip = 1;
                ++m_nSkipped;
            }
        }
        if (m_bSkip != 0) {
            continue;
        }
        // 6. The journal holds the rename on the disk before it is made, whatever
        //    happens next; a rename to the same name changes nothing to undo.
        const bool journaled = isFile && m_szNewName != m_szEntry;
        if (journaled && !checkedAhead) {
            JournalAhead(rule);
        }
        // Renamed inside the folder only, never over another file, and never to a name
        // holding a wildcard typed into a field.
        const bool refused = !isFile || RefusesNewName(m_inputs, m_szEntry, m_szNewName);
        const RenameResult renamed =
            refused ? RenameResult{std::make_error_code(std::errc::invalid_argument), {}}
                    : m_folder->Rename(m_szEntry, m_szNewName);
        if (!renamed) {
            m_journal.Cancel(RecordsAheadFrom(m_nIndex));
            FailRename(rule, renamed);
            return false;
        }
        if (m_recordedAhead[static_cast<std::size_t>(m_nIndex)] != 0) {
            m_journal.Renamed(*m_folder, m_szNewName);
        }
        if (rule.numbersEntries) {
            ++m_nNumber;
        }
    }
    return true;
}

// Writes the journal record of the entry about to be renamed, and those of the entries
// after it that the run will rename without a question, as long as the run goes on:
// each with the name and number it will get and the identity of its file. They reach the
// disk together, before the first of their renames. A record whose rename is never made
// (the run stopped, the program ended) names a file still under its old name, which undo
// passes over.
void CRenameDlg::JournalAhead(const RenameRule& rule) {
    m_journal.Write(m_szEntry, m_szNewName, m_folder->IdentityOf(m_szEntry));
    m_recordedAhead[static_cast<std::size_t>(m_nIndex)] = 1;
    std::int32_t number = m_nNumber + (rule.numbersEntries ? 1 : 0);
    std::int32_t records = 1;
    std::int32_t index = m_nIndex + 1;
    std::string newName;
    m_nJournalBatch = std::min(m_nJournalBatch * 2, kLargestJournalBatch);
    for (; index < m_nEntryCount && records < m_nJournalBatch; ++index) {
        const std::string& entry = Model().EntryText(kCandidateList, index);
        if (!entry.empty() && entry[0] == '[') {
            continue;
        }
        if (KindOfEntry(index) != EntryKind::File ||
            !m_folder->Access(entry, AccessMode::ReadWrite)) {
            break;  // the run asks about it first
        }
        rule.formName(m_inputs, entry, number, newName);
        if (newName != entry) {
            m_journal.Write(entry, newName, m_folder->IdentityOf(entry));
            m_recordedAhead[static_cast<std::size_t>(index)] = 1;
            ++records;
        }
        if (rule.numbersEntries) {
            ++number;
        }
    }
    m_nJournaled = index;
    m_journal.Flush();
}

std::size_t CRenameDlg::RecordsAheadFrom(std::int32_t index) const {
    std::size_t count = 0;
    for (std::int32_t i = index; i < m_nJournaled; ++i) {
        count += m_recordedAhead[static_cast<std::size_t>(i)];
    }
    return count;
}

// Entries renamed before the failure keep their new names, and the list keeps showing
// what it showed until it is refreshed.
void CRenameDlg::FailRename(const RenameRule& rule, const RenameResult& result) {
    m_folder.reset();
    m_journal.Finish();
    SetStatus(kRenameFailedStatus);
    m_szMessage = kRenameFailed;
    m_szMessage.append(kCauseLine).append(m_fs.ErrorText(result.error));
    if (!result.strandedName.empty()) {
        m_szMessage.append(kStrandedBefore).append(result.strandedName).append(kStrandedAfter);
    } else if (result.lost) {
        m_szMessage.append(kLostBefore).append(m_szEntry).append(kLostBetween);
        m_szMessage.append(m_szNewName).append(kLostAfter);
    }
    WindowSystem().MessageBox(kRenameFailedCaption, m_szMessage, BoxKind::Warning);
    ResetAfterRun(rule);
    Model().SetProgressPos(kProgress, 0);
}

void CRenameDlg::CompleteRun(const RenameRule& rule) {
    m_folder.reset();
    m_journal.Finish();
    DialogModel& model = Model();
    // 1.
    if (rule.swapsExtensionFields) {
        SwapExtensionFields();
    }
    // 2 to 5. Entries passed over count as done; those the user declined do not.
    model.SetProgressPos(kProgress, m_nEntryCount);
    SetStatus(kDoneStatus);
    m_szMessage = std::to_string(m_nIndex - m_nSkipped) + kDoneCount;
    WindowSystem().MessageBox(kDoneCaption, m_szMessage, BoxKind::Information);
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
