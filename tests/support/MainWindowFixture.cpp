/*
 * Drives the main window through its dialog and model and plays a failing journal under it. The
 * constructor points the program, state and drive settings at test values, which Start then uses
 * to build the window, so a test changes them before Start and acts only after it.
 */
#include "MainWindowFixture.h"

#include <algorithm>

#include "OrdinaryUser.h"

namespace morvane::test {

// With appendsThatFit at 2, appends 1 and 2 pass and the third writes 5 of 10 bytes and fails. The
// hook runs first, even for the append that will fail.
std::error_code SeamedJournalFile::Append(std::string_view data) {
    ++m_appends;
    if (m_seams.beforeAppend) {
        m_seams.beforeAppend(m_appends, *m_file, data);
    }
    if (m_seams.appendsThatFit && m_appends > *m_seams.appendsThatFit) {
        // Half the bytes land, as on a volume that fills up; the failure is what is told.
        Ignore(m_file->Append(data.substr(0, data.size() / 2)), "the full volume is reported");
        return Told("append", std::make_error_code(std::errc::no_space_on_device));
    }
    return Told("append", m_file->Append(data));
}

std::error_code SeamedJournalFile::FinishFlush() {
    // The real flush is finished even when a failure is to be reported, so none is left under way.
    std::error_code finished = m_file->FinishFlush();
    if (m_seams.flushAheadFails) {
        finished = std::make_error_code(std::errc::io_error);
    }
    return Told("flush finished", finished);
}

MainWindowTest::MainWindowTest() {
    m_system.programPath = m_program / "morvane";
    m_system.stateFolder = m_state / "morvane";
    m_system.drives = std::vector<std::string>{"/"};
}

void MainWindowTest::Start() {
    m_dialog = std::make_unique<CRenameDlg>(m_ws, m_fs, m_system);
    // Watched before Initialize, so status texts set during start-up are covered.
    m_ws.WatchStatusLine(&m_dialog->Model(), res::kStatusLine);
    m_dialog->Initialize();
}

void MainWindowTest::RunAsEachUser(const std::function<void()>& body) {
    auto run = [this, &body] {
        body();
        EXPECT_TRUE(m_ws.AllExpectedShown());
    };
    auto freshStart = [this] {
        // The window goes first, as it was built on the window system replaced next.
        m_dialog.reset();
        m_ws = ScriptedWindowSystem();
        m_work.Clear();
        m_program.Clear();
    };
    test::RunAsEachUser(run, {m_work.Path(), m_program.Path()}, freshStart);
}

std::string MainWindowTest::TopFolderName() const {
    // For "/tmp/x" the search starts at 1 and finds the separator at 4, giving "tmp".
    const std::size_t start = std::string_view(kTypedRoot).size();
    return m_work.Path().substr(start, m_work.Path().find(kSeparator, start) - start);
}

void MainWindowTest::Type(int editId, const std::string& text) {
    m_dialog->TypeText(editId, text);
}

void MainWindowTest::TypeKeys(int editId, const std::string& keys) {
    // A character of several bytes arrives in pieces, so the edit briefly holds an incomplete one.
    for (char key : keys) {
        m_dialog->TypeText(editId, Model().Text(editId) + key);
    }
}

void MainWindowTest::DoubleClick(const std::string& entry) {
    const auto& entries = List();
    auto where = std::find(entries.begin(), entries.end(), entry);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(where, entries.end()) << "no entry " << entry;
    DoubleClick(static_cast<int>(where - entries.begin()));
}

void MainWindowTest::Select(const std::string& entry) {
    const auto& entries = List();
    auto where = std::find(entries.begin(), entries.end(), entry);
    ASSERT_NE(where, entries.end()) << "no entry " << entry;
    Model().SetCurSel(res::kCandidateList, static_cast<int>(where - entries.begin()));
}

}  // namespace morvane::test
