#include "RunJournal.h"

#include <algorithm>
#include <utility>

#include "JournalText.h"

namespace morvane {

namespace {

// A long batch goes to the file in pieces of about this size, so that its text takes
// little memory, always the same; the flush after the last piece takes all to the disk.
constexpr std::size_t kPieceBytes = 64 * 1024;

}  // namespace

// The folder is named as the system holds it, so that undo finds it from any working
// folder, and by its identity, so that undo knows it again or refuses.
void RunJournal::Prepare(IFolder& folder, bool folderOpen, std::string extension,
                         const VolumeFacts& volume) {
    Finish();
    m_folderOpen = folderOpen;
    // A path or identity the system cannot tell leaves the run without a journal.
    m_folderPath = folder.HeldPath().ValueOr({});
    m_folderIdentity = IfKnown(folder.Identity());
    m_startTime = m_system.CurrentTime();
    m_extension = std::move(extension);
    m_keepsIdentities = volume.keepsIdentities;
    m_number = 0;
    m_started = false;
    m_failed = false;
    m_unsynced = false;
    m_written.clear();
    m_renamed = 0;
}

// The journal is made only by a run that renames something, so a run that stops before
// its first rename leaves the runs before it as they were; so does a run in a folder that
// could not be opened, whose renames all fail.
void RunJournal::Start() {
    m_started = true;
    if (!m_folderOpen) {
        m_failed = true;
        return;
    }
    std::error_code error;
    if (!m_folderPath.empty() && m_folderIdentity) {
        m_file = m_journals.CreateNext(m_number, error);
    }
    if (!m_file) {
        Abandon();
        return;
    }
    m_journals.Prune();
    m_pending = JournalHead(m_folderPath, *m_folderIdentity, m_startTime, m_extension);
}

bool RunJournal::Write(std::string_view oldName, std::string_view newName,
                       const std::optional<FileIdentity>& identity) {
    if (!m_started) {
        Start();
    }
    if (m_file) {
        // A file that cannot be found has no identity; its rename fails and is cancelled.
        const FileIdentity named = identity.value_or(FileIdentity{});
        AppendJournalRecord(m_pending, oldName, newName, named);
        m_written.push_back(named);
        if (m_pending.size() >= kPieceBytes) {
            Deliver();
        }
    }
    return m_file != nullptr;
}

// Appends go on during a flush ahead; the file takes them as they come.
void RunJournal::Deliver() {
    if (m_file && !m_pending.empty()) {
        if (m_file->Append(m_pending)) {
            Abandon();
        } else {
            m_unsynced = true;
        }
    }
    m_pending.clear();
}

// The records written since the last flush go to the file, then to the disk.
bool RunJournal::Flush() {
    Settle();
    Deliver();
    if (m_file && m_unsynced && m_file->Flush()) {
        Abandon();
    }
    m_unsynced = false;
    return m_file != nullptr;
}

bool RunJournal::FlushAhead() {
    Settle();
    Deliver();
    if (m_file && m_unsynced) {
        if (m_file->StartFlush()) {
            Abandon();
        } else {
            m_flushing = true;
        }
    }
    m_unsynced = false;
    return m_file != nullptr;
}

void RunJournal::Settle() {
    if (!std::exchange(m_flushing, false)) {
        return;
    }
    if (m_file && m_file->FinishFlush()) {
        Abandon();
    }
}

// Most volumes keep a file's identity through a rename; one that numbers files by where
// their names lie (FAT on Windows) gives it another, which undo must look for.
std::optional<FileIdentity> RunJournal::Renamed(IFolder& folder, const std::string& newName) {
    std::optional<FileIdentity> now;
    if (m_file && m_renamed < m_written.size()) {
        const FileIdentity& recorded = m_written[m_renamed];
        const bool known = recorded.volume != 0 || recorded.file != 0;
        if (m_keepsIdentities && known) {
            now = recorded;
        } else {
            now = IfKnown(folder.IdentityOf(newName));
            if (now && !SameFile(*now, recorded)) {
                m_pending += JournalMovedLine(m_renamed, *now);
            }
        }
    }
    ++m_renamed;
    return now;
}

// Without these lines undo would take the files now under the records' new names for
// those that were never renamed; their identities alone already tell, but a journal that
// says what happened needs no guess.
void RunJournal::Cancel(std::size_t count) {
    for (std::size_t i = 0; i < count && m_file; ++i) {
        m_pending += JournalFailedLine();
    }
    m_written.resize(m_written.size() - std::min(count, m_written.size()));
    Flush();
}

// A journal that cannot be written whole is of no use to undo: an older one would undo
// another run, a part of this one only a part.
void RunJournal::Abandon() {
    m_flushing = false;
    m_file.reset();
    m_pending.clear();
    if (m_failed) {
        return;
    }
    m_failed = true;
    if (m_number != 0) {
        m_journals.Remove(m_number);
    }
    m_journals.ForgetOlderRuns();
}

// Each record was flushed to the disk before its rename; what is left are the identities
// learnt after renames and the cancelled records. A run that renamed nothing leaves no
// journal.
void RunJournal::Finish() {
    Flush();
    if (!m_file) {
        return;
    }
    m_file.reset();
    if (m_written.empty()) {
        m_journals.Remove(m_number);
    }
}

}  // namespace morvane
