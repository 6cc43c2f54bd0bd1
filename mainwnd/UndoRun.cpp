// Undo of a run from its journal. It works after a restart and after a run that stopped
// or was killed; each undo takes the newest run not undone yet.
#include <cstdio>
#include <map>
#include <set>

#include "UndoCarrier.h"
#include "UndoTexts.h"

namespace morvane {

namespace {

// Where the file a record names is now, told by its identity alone.
enum class RecordState { UnderNewName, NeverRenamed, Elsewhere };

RecordState StateOf(const JournalRecord& record, IFolder& folder) {
    const Result<FileIdentity> underNew = folder.IdentityOf(record.newName);
    if (underNew && SameFile(*underNew, record.identity)) {
        return RecordState::UnderNewName;
    }
    const Result<FileIdentity> underOld = folder.IdentityOf(record.oldName);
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
        const Result<FileIdentity> now = folder.IdentityOf(file.original);
        home += now && SameFile(*now, file.identity) ? 1u : 0u;
    }
    return home;
}

}  // namespace

UndoOutcome UndoCarrier::UndoNewest(Mode mode) {
    UndoOutcome outcome;
    std::optional<FinishedRun> run = m_journals.TakeNewest();
    if (!run) {
        return outcome;  // nothing to undo: the window's command is disabled
    }
    const JournalContent& journal = run->content;
    outcome.folder = journal.folder;
    outcome.extension = journal.extension;
    outcome.started = journal.started;
    std::unique_ptr<IFolder> folder;
    if (!OpenRunFolder(*run, folder)) {
        outcome.end = UndoOutcome::End::Blocked;
        return outcome;
    }
    const std::vector<FileAway> away = FilesAway(journal, *folder);
    outcome.away = away.size();
    if (mode == Mode::LookOnly) {
        outcome.end = UndoOutcome::End::Looked;
        return outcome;
    }
    // With no file under its new name nothing is asked: the undo only says what it
    // could not give back.
    if (!away.empty() && !m_talk.AskUndo(journal, away.size())) {
        outcome.end = UndoOutcome::End::Declined;
        return outcome;
    }
    m_talk.UndoStarted();
    std::vector<const JournalRecord*> skipped;
    UndoRecords(journal, *folder, skipped);
    outcome.undone = BackHome(away, *folder);
    outcome.skipped = skipped.size();
    folder.reset();
    if (!skipped.empty()) {
        m_talk.UndoSkipped(skipped);
    }
    // Undone, the run is offered no more; the run before it comes next.
    if (!m_journals.Retire(*run)) {
        m_talk.RetireFailed();
    }
    outcome.end = UndoOutcome::End::Undone;
    return outcome;
}

// The journal stays when the folder cannot be reached or is another folder now, so undo
// can be tried again; nothing in another folder is touched.
bool UndoCarrier::OpenRunFolder(const FinishedRun& run, std::unique_ptr<IFolder>& folder) {
    const JournalContent& journal = run.content;
    if (m_journals.InUseInItsFolder(run)) {
        m_talk.UndoBlocked(UndoBlock::FolderBusy, journal.folder);
        return false;
    }
    Result<std::unique_ptr<IFolder>> opened = m_fs.OpenFolder(journal.folder);
    if (!opened) {
        m_talk.UndoBlocked(UndoBlock::FolderGone, journal.folder);
        return false;
    }
    folder = std::move(*opened);
    const Result<FileIdentity> identity = folder->Identity();
    if (!identity || !SameFile(*identity, journal.folderIdentity)) {
        m_talk.UndoBlocked(UndoBlock::FolderReplaced, journal.folder);
        return false;
    }
    return true;
}

// Returns how many files got their old names back. A file the journal names that is no
// longer under its new name, or whose old name is taken now, is passed over and reported;
// another file under the new name is left alone. A record whose rename never happened
// (records are written ahead of their renames, and the program may have ended between
// the two) leaves its file under the old name, which is no loss.
std::size_t UndoCarrier::UndoRecords(const JournalContent& journal, IFolder& folder,
                                     std::vector<const JournalRecord*>& skipped) {
    const auto count = static_cast<int>(journal.records.size());
    m_talk.SetRunProgressRange(count);
    std::size_t undone = 0;
    for (int i = count - 1; i >= 0; --i) {
        m_talk.SetRunProgress(count - 1 - i);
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
    m_talk.EndRunProgress();
    return undone;
}

std::string UndoTimeText(ISystem& system, std::int64_t started) {
    const Result<BrokenDownTime> time = system.LocalTimeOf(started);
    if (!time) {
        return "----/--/-- --:--:--";
    }
    char text[80];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", time->year, time->month,
                  time->day, time->hour, time->minute, time->second);
    return text;
}

const char* UndoBlockedText(UndoBlock why) {
    switch (why) {
        case UndoBlock::FolderBusy:
            return undo_text::kFolderBusy;
        case UndoBlock::FolderGone:
            return undo_text::kFolderGone;
        case UndoBlock::FolderReplaced:
            return undo_text::kFolderReplaced;
    }
    return undo_text::kFolderGone;
}

}  // namespace morvane
