// A main window on real temporary folders, driven as the user drives it, with the
// program's folder pointed at a temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedWindowSystem.h"
#include "TempDir.h"
#include "mainwnd/CRenameDlg.h"
#include "platform/PosixFileSystem.h"
#include "res/ResourceIds.h"

namespace morvane::test {

// The real file system, with the program file placed where the test wants it and,
// when given, a fixed drive list.
class TestFileSystem : public PosixFileSystem {
  public:
    std::string programPath;
    std::optional<std::vector<std::string>> drives;

    // When set, plays the kernel's no-replace rename: a volume that lacks it or fails.
    std::function<int(int dirFd, const char* oldName, const char* newName)> renameNoReplace;

    std::string stateFolder;  // where the journal of the last run is kept

    std::string ProgramFilePath() override { return programPath; }
    std::string StateFolder() override { return stateFolder; }
    int RenameNoReplaceCall(int dirFd, const char* oldName, const char* newName) override {
        return renameNoReplace ? renameNoReplace(dirFd, oldName, newName)
                               : PosixFileSystem::RenameNoReplaceCall(dirFd, oldName, newName);
    }
    std::vector<std::string> DriveList() override {
        return drives ? *drives : PosixFileSystem::DriveList();
    }
};

class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest();

    // Builds the window and runs its start-up.
    void Start();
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

    TempDir m_work;     // the folder being worked on
    TempDir m_program;  // the program's folder
    TempDir m_state;    // the user's state folder
    TestFileSystem m_fs;
    ScriptedWindowSystem m_ws;
    std::unique_ptr<CRenameDlg> m_dialog;
};

}  // namespace morvane::test
