// What a run or an undo asks and tells, answered at the terminal: the read-only question
// is answered by --yes, asked only when the input is a terminal and otherwise answered
// No; the progress line is drawn on the error stream only when that is a terminal; the
// failures go to the error stream in the window's words.
#pragma once

#include <string>

#include "CliOptions.h"
#include "Console.h"
#include "RunCarrier.h"
#include "UndoCarrier.h"

namespace morvane::cli {

class CliTalk : public IRunTalk, public IUndoTalk {
  public:
    CliTalk(Console& console, IFileSystem& fileSystem, ISystem& system, const Options& options,
            std::string folder)
        : m_console(console),
          m_fs(fileSystem),
          m_system(system),
          m_options(options),
          m_folder(std::move(folder)) {}

    void SetRunProgressRange(int total) override;
    void SetRunProgress(int done) override;
    void EndRunProgress() override;
    bool AskToRename(const std::string& entry) override;
    void RenameFailed(const RenameResult& result, const std::string& entry,
                      const std::string& newName) override;

    void UndoBlocked(UndoBlock why, const std::string& folder) override;
    bool AskUndo(const JournalContent& journal, std::size_t count) override;
    void UndoStarted() override {}
    void UndoSkipped(const std::vector<const JournalRecord*>& skipped) override;
    void RetireFailed() override;

  private:
    void DrawProgress(int done);

    Console& m_console;
    IFileSystem& m_fs;
    ISystem& m_system;
    const Options& m_options;
    std::string m_folder;
    int m_total = 0;
    int m_shownPercent = -1;
    bool m_progressShown = false;
};

}  // namespace morvane::cli
