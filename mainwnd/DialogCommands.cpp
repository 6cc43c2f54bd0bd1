// The commands that open the secondary dialogs and the help.
#include "CFilePropertyDlg.h"
#include "CRenameDlg.h"
#include "CVersionDlg.h"
#include "HelpFiles.h"
#include "ResourceIds.h"

namespace morvane {

using namespace res;

// Folder entries, the back entry and drive entries are not file names, so they never
// reach the dialog, whatever file their text may also name.
void CRenameDlg::OnProperties() {
    const int selection = Model().CurSel(kCandidateList);
    if (selection == -1) {
        WindowSystem().MessageBox(text::kPropertiesCaption, text::kNoFileSelected,
                                  BoxKind::Warning);
        return;
    }
    const std::string entry = Model().EntryText(kCandidateList, selection);
    if (!RefreshFields()) {
        return;
    }
    std::string path = m_fs.Paths().Join(m_strFolder, entry);
    PushFields();
    if (KindOfEntry(selection) != EntryKind::File || !m_fs.CanAccess(path, AccessMode::Read)) {
        WindowSystem().MessageBox(text::kPropertiesCaption, text::kFileNotAccessible,
                                  BoxKind::Warning);
        return;
    }
    CFilePropertyDlg dialog(WindowSystem(), m_fs);
    dialog.m_szFilePath = std::move(path);
    WindowSystem().RunModal(dialog);
}

void CRenameDlg::OnVersion() {
    CVersionDlg dialog(WindowSystem());
    WindowSystem().RunModal(dialog);
}

void CRenameDlg::OnHelp() {
    HelpLookup help = FindHelpFiles(m_fs, HelpFolders(m_fs, m_system));
    switch (help.result) {
        case HelpLookup::Result::Found:
            WindowSystem().OpenHelp(help.helpFile, kFirstHelpTopic);
            return;
        case HelpLookup::Result::ContentsMissing:
            WindowSystem().MessageBox(text::kHelpCaption, text::kContentsFileMissing,
                                      BoxKind::Warning);
            return;
        case HelpLookup::Result::HelpMissing:
            WindowSystem().MessageBox(text::kHelpCaption, text::kHelpFileMissing, BoxKind::Warning);
            return;
    }
}

}  // namespace morvane
