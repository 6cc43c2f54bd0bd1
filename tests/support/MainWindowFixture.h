// A main window on real temporary folders, driven as the user drives it, with the
// program's folder pointed at a temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CRenameDlg.h"
#include "Platform.h"
#include "ResourceIds.h"
#include "ScriptedWindowSystem.h"
#include "TempDir.h"
#include "TestSystem.h"

namespace morvane::test {

// What a test learns of a journal's file and does to it.
struct JournalSeams {
    // When set, the journal takes this many appends, and the next writes half of its
    // bytes and fails as a full volume does.
    std::optional<int> appendsThatFit;
    // When set, called before each append (its number from 1, the file, the data), as a
    // test that kills the program mid-write needs.
    std::function<void(int, IJournalFile&, std::string_view)> beforeAppend;
    // When set, told of each append, flush and flush ahead ("append", "flush", "flush
    // started", "flush finished") once it is made.
    std::function<void(const char*)> told;
    bool flushAheadFails = false;  // a flush ahead ends with a failure, as a disk's may
};

// A run's journal on a volume that fills up or fails, or in a program that is killed
// mid-write, as seams says.
class SeamedJournalFile : public IJournalFile {
  public:
    SeamedJournalFile(std::unique_ptr<IJournalFile> file, JournalSeams seams)
        : m_file(std::move(file)), m_seams(std::move(seams)) {}
    std::error_code Append(std::string_view data) override;
    std::error_code Flush() override { return Told("flush", m_file->Flush()); }
    std::error_code StartFlush() override { return Told("flush started", m_file->StartFlush()); }
    std::error_code FinishFlush() override;
    Result<std::string> Read(std::size_t maxBytes) override { return m_file->Read(maxBytes); }

  private:
    std::error_code Told(const char* what, std::error_code result) {
        if (m_seams.told) {
            m_seams.told(what);
        }
        return result;
    }

    std::unique_ptr<IJournalFile> m_file;
    JournalSeams m_seams;
    int m_appends = 0;
};

// The real file system, with, on Linux, a volume's calls for renames the test plays, and
// journals that fill a volume up or are killed mid-write when the test says so.
class TestFileSystem : public NativeFileSystem {
  public:
#ifndef _WIN32
    using RenameCall = std::function<int(int dirFd, const char* oldName, const char* newName)>;
    // When set, each plays one of the calls a rename is made of: a volume that lacks it,
    // fails or misbehaves.
    RenameCall renameNoReplace;
    RenameCall link;
    RenameCall plainRename;

    int RenameNoReplaceCall(int dirFd, const char* oldName, const char* newName) override {
        return renameNoReplace ? renameNoReplace(dirFd, oldName, newName)
                               : PosixFileSystem::RenameNoReplaceCall(dirFd, oldName, newName);
    }
    int LinkCall(int dirFd, const char* oldName, const char* newName) override {
        return link ? link(dirFd, oldName, newName)
                    : PosixFileSystem::LinkCall(dirFd, oldName, newName);
    }
    int PlainRenameCall(int dirFd, const char* oldName, const char* newName) override {
        return plainRename ? plainRename(dirFd, oldName, newName)
                           : PosixFileSystem::PlainRenameCall(dirFd, oldName, newName);
    }
#endif
    // When set, every journal made takes this many appends, and the next fails.
    std::optional<int> journalAppends;
    // When set, called before each append to a journal (its number from 1, the file, the
    // data), as a test that kills the program mid-write needs.
    std::function<void(int, IJournalFile&, std::string_view)> beforeJournalAppend;
    // When set, told of what is done to a journal (JournalSeams::told).
    std::function<void(const char*)> journalTold;
    bool journalFlushAheadFails = false;
    Result<std::unique_ptr<IJournalFile>> CreateJournalFile(const std::string& path) override {
        Result<std::unique_ptr<IJournalFile>> file = NativeFileSystem::CreateJournalFile(path);
        if (file &&
            (journalAppends || beforeJournalAppend || journalTold || journalFlushAheadFails)) {
            return std::unique_ptr<IJournalFile>(std::make_unique<SeamedJournalFile>(
                std::move(*file), JournalSeams{journalAppends, beforeJournalAppend, journalTold,
                                               journalFlushAheadFails}));
        }
        return file;
    }
};

class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest();

    // Builds the window and runs its start-up.
    void Start();
    // Runs body as the current user and, when that is root, once more as an ordinary user
    // owning the emptied work and program folders, with a fresh window system. Each run
    // must show every box it expects.
    void RunAsEachUser(const std::function<void()>& body);
    DialogModel& Model() { return m_dialog->Model(); }
    CRenameDlg& Window() { return *m_dialog; }

    // The user's acts.
    void Type(int editId, const std::string& text);      // replaces the edit's text
    void TypeKeys(int editId, const std::string& keys);  // one byte at a time, appended
    void Click(int id) { m_dialog->ClickButton(id); }
    void Enter(int focusId = res::kFolderEdit) { m_dialog->PressEnter(focusId); }
    void DoubleClick(int index) { m_dialog->DoubleClickEntry(res::kCandidateList, index); }
    void DoubleClick(const std::string& entry);
    void Select(const std::string& entry);

    const std::vector<std::string>& List() { return Model().Entries(res::kCandidateList); }
    std::string Text(int id) { return Model().Text(id); }
    std::string Count() { return Model().Text(res::kCountLabel); }
    std::string CountCaption() { return Model().Text(res::kCountCaption); }
    bool Enabled(int id) { return Model().IsEnabled(id); }
    // The first folder under the root on the way to the temporary folders, e.g. "tmp".
    std::string TopFolderName() const;

    TempDir m_work;     // the folder being worked on
    TempDir m_program;  // the program's folder
    TempDir m_state;    // the user's state folder
    TestFileSystem m_fs;
    TestSystem m_system;
    ScriptedWindowSystem m_ws;
    std::unique_ptr<CRenameDlg> m_dialog;
};

}  // namespace morvane::test
