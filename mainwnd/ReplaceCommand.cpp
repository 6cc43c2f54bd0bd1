// Find and replace in the names: the dialog plans as the user types; its "実行" hands
// the options back, and the window makes the run as it makes every other, through the
// rule table, the journal and the plan it makes afresh from the list.
#include "CRenameDlg.h"
#include "CReplaceDlg.h"
#include "ResourceIds.h"
#include "UnopenedFolder.h"

namespace morvane {

using namespace res;

// The start command's checks come first, with their messages: a folder, an extension and
// a list to rename in.
void CRenameDlg::OnReplace() {
    const RenameRule& rule = RuleOf(RunKind::Replace);
    m_inputs.replace = nullptr;
    if (!CheckInputs(rule)) {
        return;
    }
    Passage passage = Passage::Direct;
    ReplaceOptions options;
    {
        const std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_szPath));
        CReplaceDlg dialog(WindowSystem(), Model().Entries(kCandidateList), KindsOfEntries(),
                           *folder, m_fs.Paths());
        if (WindowSystem().RunModal(dialog) != CReplaceDlg::kRun) {
            return;
        }
        passage = dialog.RunPassage();
        options = dialog.Options();
    }
    const ReplaceRule replace(options);
    m_inputs.replace = &replace;
    Run(RunKind::Replace, passage);
    m_inputs.replace = nullptr;
}

}  // namespace morvane
