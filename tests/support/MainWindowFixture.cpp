#include "MainWindowFixture.h"

#include <algorithm>

namespace morvane::test {

MainWindowTest::MainWindowTest() {
    m_fs.programPath = m_program / "morvane";
    m_fs.stateFolder = m_state / "morvane";
    m_fs.drives = std::vector<std::string>{"/"};
}

void MainWindowTest::Start() {
    m_dialog = std::make_unique<CRenameDlg>(m_ws, m_fs);
    m_ws.WatchStatusLine(&m_dialog->Model(), res::kStatusLine);
    m_dialog->Initialize();
}

void MainWindowTest::Type(int editId, const std::string& text) {
    m_dialog->TypeText(editId, text);
}

void MainWindowTest::TypeKeys(int editId, const std::string& keys) {
    for (char key : keys) {
        m_dialog->TypeText(editId, Model().Text(editId) + key);
    }
}

void MainWindowTest::DoubleClick(const std::string& entry) {
    const auto& entries = List();
    auto where = std::find(entries.begin(), entries.end(), entry);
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
