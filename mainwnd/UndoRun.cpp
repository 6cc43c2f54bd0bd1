// Undo of a run from its journal: every rename made is reversed, last first, with the
// same rename that never replaces a file, and only for a file the journal names by its
// identity, in the folder it names by its identity. It works after a restart and after a
// run that stopped or was killed; each undo takes the newest run not undone yet.
#include <cstdio>
#include <map>
#include <set>

#include "CRenameDlg.h"
#include "ResourceIds.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kUndoCaption = "元に戻す";
constexpr const char* kFolderLine = "フォルダ：";
constexpr const char* kTimeLine = "変更日時：";
constexpr const char* kUndoQuestion = " 個のファイル名を元に戻しますか？";
constexpr const char* kUndoingStatus = "元に戻しています";
constexpr const char* kUndoneStatus = "元に戻しました";
constexpr const char* kUndoneCount = " 個のファイル名を元に戻しました";
constexpr const char* kFolderGone = "名前を変更したフォルダが開けません\n\n";
constexpr const char* kFolderReplaced =
    "このフォルダは、名前を変更したときのフォルダではなくなっています\n\n";
constexpr const char* kFolderBusy =
    "ほかのウィンドウがこのフォルダで名前を変更しています。\n"
    "終わってから、もう一度お試しください\n\n";
constexpr const char* kSkippedHead =
    "次のファイルは元に戻せませんでした\n"
    "（変更後の名前で見つからないか、元の名前が使われています）\n";
constexpr const char* kSkippedMore = "ほか ";
constexpr const char* kSkippedMoreTail = " 個";
constexpr const char* kRemoveFailed = "元に戻すための記録を削除できませんでした";
// A box lists this many skipped files at most.
constexpr std::size_t kSkippedShown = 10;

// Where the file a record names is now, told by its identity alone.
enum class RecordState { UnderNewName, NeverRenamed, Elsewhere };

RecordState StateOf(const JournalRecord& record, IFolder& folder) {
    const std::optional<FileIdentity> underNew = folder.IdentityOf(record.newName);
    if (underNew && SameFile(*underNew, record.identity)) {
        return RecordState::UnderNewName;
    }
    const std::optional<FileIdentity> underOld = folder.IdentityOf(record.oldName);
    if (underOld && SameFile(*underOld, record.identity)) {
        return RecordState::NeverRenamed;
    }
    return RecordState::Elsewhere;
}

// A file the run left under another name than the one it had before the run: the first
// record naming it holds that name. A run through temporary names has two records for
// each file, and a file given its name back after a failure is home already.
struct FileAway {
    FileIdentity identity;
    std::string original;
};

std::vector<FileAway> FilesAway(const JournalContent& journal, IFolder& folder) {
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    std::map<Key, const std::string*> originals;
    for (const JournalRecord& record : journal.records) {
        originals.emplace(Key(record.identity.volume, record.identity.file), &record.oldName);
    }
    std::vector<FileAway> away;
    std::set<Key> counted;
    for (const JournalRecord& record : journal.records) {
        const Key key(record.identity.volume, record.identity.file);
        const std::string& original = *originals[key];
        if (record.newName != original && counted.count(key) == 0 &&
            StateOf(record, folder) == RecordState::UnderNewName) {
            counted.insert(key);
            away.push_back({record.identity, original});
        }
    }
    return away;
}

// How many of the files away are under their own names again.
std::size_t BackHome(const std::vector<FileAway>& away, IFolder& folder) {
    std::size_t home = 0;
    for (const FileAway& file : away) {
        const std::optional<FileIdentity> now = folder.IdentityOf(file.original);
        home += now && SameFile(*now, file.identity) ? 1u : 0u;
    }
    return home;
}

std::string ShownTime(const std::optional<BrokenDownTime>& time) {
    if (!time) {
        return "----/--/-- --:--:--";
    }
    char text[80];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", time->year, time->month,
                  time->day, time->hour, time->minute, time->second);
    return text;
}

}  // namespace

void CRenameDlg::OnUndo() {
    std::optional<FinishedRun> run = m_journals.TakeNewest();
    if (!run) {
        return;  // nothing to undo: the command is disabled
    }
    const JournalContent& journal = run->content;
    std::unique_ptr<IFolder> folder;
    if (!OpenRunFolder(*run, folder)) {
        return;
    }
    const std::vector<FileAway> away = FilesAway(journal, *folder);
    // With no file under its new name nothing is asked: the undo only says what it
    // could not give back.
    if (!away.empty() && !AskUndo(journal, away.size())) {
        return;
    }
    SetStatus(kUndoingStatus);
    std::vector<const JournalRecord*> skipped;
    UndoRecords(journal, *folder, skipped);
    const std::size_t undone = BackHome(away, *folder);
    folder.reset();
    ReportSkipped(skipped);
    const std::string runFolder = journal.folder;
    const std::string extension = journal.extension;
    // Undone, the run is offered no more; the run before it comes next.
    if (!m_journals.Retire(*run)) {
        WindowSystem().MessageBox(kUndoCaption, kRemoveFailed, BoxKind::Warning);
    }
    SetStatus(kUndoneStatus);
    m_szMessage = std::to_string(undone) + kUndoneCount;
    WindowSystem().MessageBox(kUndoCaption, m_szMessage, BoxKind::Information);
    SetStatus(text::kSetAllFields);
    ShowFolder(runFolder, extension);
}

// The journal stays when the folder cannot be reached or is another folder now, so undo
// can be tried again; nothing in another folder is touched.
bool CRenameDlg::OpenRunFolder(const FinishedRun& run, std::unique_ptr<IFolder>& folder) {
    const JournalContent& journal = run.content;
    if (m_journals.InUseInItsFolder(run)) {
        WindowSystem().MessageBox(kUndoCaption, kFolderBusy + journal.folder, BoxKind::Warning);
        return false;
    }
    folder = m_fs.OpenFolder(journal.folder);
    if (folder->OpenError()) {
        WindowSystem().MessageBox(kUndoCaption, kFolderGone + journal.folder, BoxKind::Warning);
        return false;
    }
    const std::optional<FileIdentity> identity = folder->Identity();
    if (!identity || !SameFile(*identity, journal.folderIdentity)) {
        WindowSystem().MessageBox(kUndoCaption, kFolderReplaced + journal.folder, BoxKind::Warning);
        return false;
    }
    return true;
}

// The question says which run: its folder, its time, and the files that would get their
// old names back.
bool CRenameDlg::AskUndo(const JournalContent& journal, std::size_t count) {
    m_szMessage = kFolderLine + journal.folder + "\n" + kTimeLine +
                  ShownTime(m_fs.LocalTimeOf(journal.started)) + "\n\n" + std::to_string(count) +
                  kUndoQuestion;
    return WindowSystem().MessageBox(kUndoCaption, m_szMessage, BoxKind::Question) ==
           BoxAnswer::Yes;
}

// Returns how many files got their old names back. A file the journal names that is no
// longer under its new name, or whose old name is taken now, is passed over and reported;
// another file under the new name is left alone. A record whose rename never happened
// (records are written ahead of their renames, and the program may have ended between
// the two) leaves its file under the old name, which is no loss.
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
        switch (StateOf(record, folder)) {
            case RecordState::UnderNewName:
                if (folder.Rename(record.newName, record.oldName)) {
                    ++undone;
                } else {
                    skipped.push_back(&record);
                }
                break;
            case RecordState::NeverRenamed:
                break;
            case RecordState::Elsewhere:
                skipped.push_back(&record);
                break;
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
