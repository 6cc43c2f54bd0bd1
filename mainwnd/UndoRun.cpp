// Undo of the last run from its journal: every rename made is reversed, last first, with
// the same rename that never replaces a file. It works after a restart and after a run
// that stopped at a failure.
#include "mainwnd/CRenameDlg.h"
#include "res/ResourceIds.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kUndoCaption = "元に戻す";
constexpr const char* kUndoQuestion = " 個のファイル名を元に戻しますか？";
constexpr const char* kUndoingStatus = "元に戻しています";
constexpr const char* kUndoneStatus = "元に戻しました";
constexpr const char* kUndoneCount = " 個のファイル名を元に戻しました";
constexpr const char* kFolderGone = "名前を変更したフォルダが開けません\n\n";
constexpr const char* kSkippedHead =
    "次のファイルは元に戻せませんでした\n"
    "（変更後の名前で見つからないか、元の名前が使われています）\n";
constexpr const char* kSkippedMore = "ほか ";
constexpr const char* kSkippedMoreTail = " 個";
constexpr const char* kRemoveFailed = "元に戻すための記録を削除できませんでした";
// A box lists this many skipped files at most.
constexpr std::size_t kSkippedShown = 10;

}  // namespace

void CRenameDlg::OnUndo() {
    const std::optional<JournalContent> journal = m_journal.Read();
    if (!journal || journal->records.empty()) {
        return;  // nothing to undo: the command is disabled
    }
    m_szMessage = std::to_string(journal->records.size()) + kUndoQuestion;
    if (WindowSystem().MessageBox(kUndoCaption, m_szMessage, BoxKind::Question) != BoxAnswer::Yes) {
        return;
    }
    // The journal stays when the folder cannot be reached, so undo can be tried again.
    std::unique_ptr<IFolder> folder = m_fs.OpenFolder(journal->folder);
    if (folder->OpenError()) {
        WindowSystem().MessageBox(kUndoCaption, kFolderGone + journal->folder, BoxKind::Warning);
        return;
    }
    SetStatus(kUndoingStatus);
    std::vector<const JournalRecord*> skipped;
    const std::size_t undone = UndoRecords(*journal, *folder, skipped);
    folder.reset();
    ReportSkipped(skipped);
    // One level of undo: what is left could only be undone wrongly a second time.
    if (!m_journal.Remove()) {
        WindowSystem().MessageBox(kUndoCaption, kRemoveFailed, BoxKind::Warning);
    }
    SetStatus(kUndoneStatus);
    m_szMessage = std::to_string(undone) + kUndoneCount;
    WindowSystem().MessageBox(kUndoCaption, m_szMessage, BoxKind::Information);
    SetStatus(text::kSetAllFields);
    ShowFolder(journal->folder, journal->extension);
}

// Returns how many files got their old names back. A file no longer under its new name,
// or whose old name is taken now, is passed over and reported. A record whose rename
// never happened (records are written ahead of their renames, and the program may have
// ended between the two) leaves its file under the old name, which is no loss.
std::size_t CRenameDlg::UndoRecords(const JournalContent& journal, IFolder& folder,
                                    std::vector<const JournalRecord*>& skipped) {
    DialogModel& model = Model();
    const auto count = static_cast<int>(journal.records.size());
    model.SetProgressRange(kProgress, 0, count);
    std::size_t undone = 0;
    for (int i = count - 1; i >= 0; --i) {
        model.SetProgressPos(kProgress, count - 1 - i);
        WindowSystem().RepaintNow();
        const JournalRecord& record = journal.records[static_cast<std::size_t>(i)];
        if (folder.Rename(record.newName, record.oldName)) {
            ++undone;
            continue;
        }
        const bool neverRenamed = !folder.Access(record.newName, AccessMode::Exists) &&
                                  folder.Access(record.oldName, AccessMode::Exists);
        if (!neverRenamed) {
            skipped.push_back(&record);
        }
    }
    model.SetProgressPos(kProgress, 0);
    return undone;
}

void CRenameDlg::ReportSkipped(const std::vector<const JournalRecord*>& skipped) {
    if (skipped.empty()) {
        return;
    }
    m_szMessage = kSkippedHead;
    for (std::size_t i = 0; i < skipped.size() && i < kSkippedShown; ++i) {
        m_szMessage.append("\n・")
            .append(skipped[i]->newName)
            .append(" → ")
            .append(skipped[i]->oldName);
    }
    if (skipped.size() > kSkippedShown) {
        m_szMessage.append("\n")
            .append(kSkippedMore)
            .append(std::to_string(skipped.size() - kSkippedShown))
            .append(kSkippedMoreTail);
    }
    WindowSystem().MessageBox(kUndoCaption, m_szMessage, BoxKind::Warning);
}

}  // namespace morvane
