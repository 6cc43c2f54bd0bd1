// The commands of the candidate list's context menu and their shortcut keys: the
// preview of the new names and the undo of the last run, offered without waiting on
// anything.
#include "CPreviewDlg.h"
#include "CRenameDlg.h"
#include "ResourceIds.h"
#include "RunPlan.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kPreviewEntry = "変更後の名前の確認";
constexpr const char* kUndoEntry = "直前の名前変更を元に戻す";
constexpr std::string_view kStartToolTip =
    "リストのファイル名をすべて変更します。\n"
    "変更後の名前は、リストの右クリックメニュー「変更後の名前の確認」"
    "（Ctrl+Shift+P）で先に確かめられます";
constexpr ShortcutKey kShortcutKeys[] = {
    {kPreviewCommand, "Ctrl+Shift+P"},
    {kUndoCommand, "Ctrl+Shift+Z"},
};

}  // namespace

bool CRenameDlg::HasContextMenu(int id) const {
    return id == kCandidateList;
}

std::vector<MenuEntry> CRenameDlg::ContextMenu(int id) {
    if (id != kCandidateList) {
        return {};
    }
    return {
        {kPreviewCommand, kPreviewEntry, true},
        {kUndoCommand, kUndoEntry, m_journals.HasFinishedRun()},
        OrderSubmenu(),
    };
}

std::span<const ShortcutKey> CRenameDlg::ShortcutKeys() const {
    return kShortcutKeys;
}

std::string_view CRenameDlg::ToolTip(int id) const {
    return id == kStartButton ? kStartToolTip : std::string_view();
}

// The start command's checks with their messages, then the plan, shown in a dialog of
// its own; nothing is renamed.
void CRenameDlg::OnPreview() {
    const DialogModel& model = Model();
    const RenameRule& rule =
        RuleOf(RuleOfModes(model.Check(kUpperMode) == 1, model.Check(kLowerMode) == 1,
                           model.Check(kExtensionMode) == 1));
    if (!CheckInputs(rule)) {
        return;
    }
    std::vector<bool> isFile(static_cast<std::size_t>(m_nEntryCount));
    for (int i = 0; i < m_nEntryCount; ++i) {
        isFile[static_cast<std::size_t>(i)] = KindOfEntry(i) == EntryKind::File;
    }
    const std::unique_ptr<IFolder> folder = m_fs.OpenFolder(m_szPath);
    CPreviewDlg dialog(WindowSystem(),
                       PlanRun(rule, m_inputs, m_nNumber, model.Entries(kCandidateList), isFile,
                               *folder, m_fs.Paths()));
    // The window opens at the size the user left it, which is kept when it changes.
    dialog.Model().SetWindowSize(ReadPreviewSize());
    const DialogUnitsSize opened = dialog.Model().WindowSize();
    WindowSystem().RunModal(dialog);
    if (dialog.Model().WindowSize() != opened) {
        KeepPreviewSize(dialog.Model().WindowSize());
    }
}

}  // namespace morvane
