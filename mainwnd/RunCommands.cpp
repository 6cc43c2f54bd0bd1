// The commands of the candidate list's context menu and their shortcut keys: the
// preview of the new names and the undo of the last run, offered without waiting on
// anything.
#include "CPreviewDlg.h"
#include "CRenameDlg.h"
#include "ResourceIds.h"
#include "RunPlan.h"
#include "UnopenedFolder.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kPreviewEntry = "変更後の名前の確認";
constexpr const char* kUndoEntry = "直前の名前変更を元に戻す";
constexpr const char* kReplaceEntry = "名前の置換";
constexpr std::string_view kStartToolTip =
    "リストのファイル名をすべて変更します。\n"
    "変更後の名前は、リストの右クリックメニュー「変更後の名前の確認」"
    "（Ctrl+Shift+P）で先に確かめられます";
constexpr ShortcutKey kShortcutKeys[] = {
    {kPreviewCommand, "Ctrl+Shift+P"},
    {kUndoCommand, "Ctrl+Shift+Z"},
    {kReplaceCommand, "Ctrl+H"},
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
        {kReplaceCommand, kReplaceEntry, true},
    };
}

std::span<const ShortcutKey> CRenameDlg::ShortcutKeys() const {
    return kShortcutKeys;
}

std::string_view CRenameDlg::ToolTip(int id) const {
    return id == kStartButton ? kStartToolTip : std::string_view();
}

// What each entry was ordered by, as the preview shows it; nothing under the name orders.
std::vector<std::string> CRenameDlg::OrderKeysShown() const {
    std::vector<std::string> keys;
    if (m_orderKeys.empty()) {
        return keys;
    }
    keys.reserve(static_cast<std::size_t>(m_nEntryCount));
    for (int i = 0; i < m_nEntryCount; ++i) {
        keys.push_back(OrderKeyText(i));
    }
    return keys;
}

// The start command's checks with their messages, then the plan, shown in a dialog of
// its own; nothing is renamed, unless the user chooses the run through temporary names
// there, which then begins afresh from the list with its own plan.
void CRenameDlg::OnPreview() {
    const DialogModel& model = Model();
    const RenameRule& rule =
        RuleOf(RuleOfModes(model.Check(kUpperMode) == 1, model.Check(kLowerMode) == 1,
                           model.Check(kExtensionMode) == 1));
    if (!CheckInputs(rule)) {
        return;
    }
    const std::vector<bool> isFile = KindsOfEntries();
    const PlanSource source{rule, m_inputs, m_nNumber, model.Entries(kCandidateList), isFile};
    // A folder that cannot be opened shows a plan where nothing can be renamed.
    const std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_szPath));
    CPreviewDlg dialog(WindowSystem(), PlanRun(source, *folder, m_fs.Paths()), OrderKeysShown());
    // The window opens at the size the user left it, which is kept when it changes.
    dialog.Model().SetWindowSize(ReadPreviewSize());
    const DialogUnitsSize opened = dialog.Model().WindowSize();
    WindowSystem().RunModal(dialog);
    if (dialog.Model().WindowSize() != opened) {
        KeepPreviewSize(dialog.Model().WindowSize());
    }
    if (dialog.EndCode() == CPreviewDlg::kRunThroughTemporaryNames) {
        Run(rule.kind, Passage::TemporaryNames);
    }
}

}  // namespace morvane
