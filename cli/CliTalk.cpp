#include "CliTalk.h"

#include "Commands.h"
#include "NameText.h"
#include "RunTexts.h"
#include "UndoTexts.h"

namespace morvane::cli {

namespace {

// A run shorter than this ends before a progress line would help.
constexpr int kLongRun = 1000;

bool SaysYes(const std::string& answer) {
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "はい";
}

}  // namespace

void CliTalk::SetRunProgressRange(int total) {
    m_total = total;
    m_shownPercent = -1;
}

void CliTalk::SetRunProgress(int done) {
    if (m_console.ErrIsTerminal() && m_total >= kLongRun) {
        DrawProgress(done);
    }
}

// Redrawn once per percent, so a long run spends nothing on its terminal.
void CliTalk::DrawProgress(int done) {
    const int percent = static_cast<int>(static_cast<long long>(done) * 100 / m_total);
    if (percent == m_shownPercent) {
        return;
    }
    m_shownPercent = percent;
    m_progressShown = true;
    m_console.Err("\r" + std::to_string(done) + " / " + std::to_string(m_total) + " (" +
                  std::to_string(percent) + "%)");
}

void CliTalk::EndRunProgress() {
    if (m_progressShown) {
        m_console.Err("\r\x1b[K");
        m_progressShown = false;
    }
}

bool CliTalk::AskToRename(const std::string& entry) {
    if (m_options.yes) {
        return true;
    }
    EndRunProgress();
    const std::string question =
        EscapedName(m_fs.Paths().Join(m_folder, entry)) + run_text::kReadOnlyQuestion;
    if (!m_console.InputIsTerminal()) {
        // Nobody can answer: the file keeps its name, and the user learns why.
        Complain(m_console, question + " → いいえ（--yes で変更します）");
        return false;
    }
    Complain(m_console, question + " [y/N] ");
    const std::optional<std::string> answer = m_console.ReadLine();
    return answer && SaysYes(*answer);
}

void CliTalk::RenameFailed(const RenameResult& result, const std::string& entry,
                           const std::string& newName) {
    EndRunProgress();
    Complain(m_console,
             RenameFailedText(result, EscapedName(entry), EscapedName(newName), m_system));
}

void CliTalk::UndoBlocked(UndoBlock why, const std::string& folder) {
    Complain(m_console, UndoBlockedText(why) + EscapedName(folder));
}

// --apply was the user's Yes: without it the undo only looks.
bool CliTalk::AskUndo(const JournalContent&, std::size_t) {
    return true;
}

void CliTalk::UndoSkipped(const std::vector<const JournalRecord*>& skipped) {
    std::string text = undo_text::kSkippedHead;
    for (const JournalRecord* record : skipped) {
        text.append("\n・")
            .append(EscapedName(record->newName))
            .append(" → ")
            .append(EscapedName(record->oldName));
    }
    Complain(m_console, text);
}

void CliTalk::RetireFailed() {
    Complain(m_console, undo_text::kRemoveFailed);
}

}  // namespace morvane::cli
