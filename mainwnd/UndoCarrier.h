// Undo of a run from its journal, without a window: every rename made is reversed, last
// first, with the same rename that never replaces a file, and only for a file the journal
// names by its identity, in the folder it names by its identity. What the undo asks and
// tells goes through IUndoTalk: the window answers with its boxes, the command line with
// its terminal. The journals are shared, so either can undo a run the other made.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "JournalFolder.h"
#include "RunCarrier.h"

namespace morvane {

// Why the folder of the run cannot be undone in now; the journal stays for another try.
enum class UndoBlock : std::uint8_t {
    FolderBusy,      // a newer run, or an undo, goes on there in another window
    FolderGone,      // it cannot be opened
    FolderReplaced,  // another folder stands under its path
};

// The words that begin the message of why, before the folder's name.
const char* UndoBlockedText(UndoBlock why);

class IUndoTalk : public virtual IRunProgress {
  public:
    virtual void UndoBlocked(UndoBlock why, const std::string& folder) = 0;
    // count files would get their old names back: true to go on.
    virtual bool AskUndo(const JournalContent& journal, std::size_t count) = 0;
    virtual void UndoStarted() = 0;
    // Files the journal names that could not be given their old names back.
    virtual void UndoSkipped(const std::vector<const JournalRecord*>& skipped) = 0;
    // The journal of the run undone could not be removed.
    virtual void RetireFailed() = 0;
};

struct UndoOutcome {
    enum class End : std::uint8_t { NothingToUndo, Blocked, Declined, Looked, Undone };
    End end = End::NothingToUndo;
    std::size_t away = 0;      // files of the run under another name than before it
    std::int64_t started = 0;  // when the run began
    std::size_t undone = 0;    // files under their old names again
    std::size_t skipped = 0;   // records that could not be undone
    std::string folder;        // the run's folder and the extension it listed
    std::string extension;
};

class UndoCarrier {
  public:
    UndoCarrier(IFileSystem& fileSystem, JournalFolder& journals, IUndoTalk& talk)
        : m_fs(fileSystem), m_journals(journals), m_talk(talk) {}

    // Undoes the newest run not undone yet; a look only tells which run that is and how
    // many files it would give their names back, and changes nothing.
    enum class Mode : std::uint8_t { Undo, LookOnly };
    UndoOutcome UndoNewest(Mode mode = Mode::Undo);

  private:
    bool OpenRunFolder(const FinishedRun& run, std::unique_ptr<IFolder>& folder);
    std::size_t UndoRecords(const JournalContent& journal, IFolder& folder,
                            std::vector<const JournalRecord*>& skipped);

    IFileSystem& m_fs;
    JournalFolder& m_journals;
    IUndoTalk& m_talk;
};

// When the run began, as the undo question shows it ("2024/05/01 12:34:56").
std::string UndoTimeText(ISystem& system, std::int64_t started);

}  // namespace morvane
