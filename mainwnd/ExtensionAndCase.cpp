// The extension change and the upper- and lower-case runs: new names made from each
// entry's own name. Neither locks the window.
#include "mainwnd/CRenameDlg.h"
#include "mainwnd/CaseConversion.h"
#include "res/ResourceIds.h"

namespace morvane {

using namespace res;

void CRenameDlg::RunExtensionChange() {
    constexpr RunKind kind = RunKind::ExtensionChange;
    DialogModel& model = Model();
    // 1.
    if (!Require(model.TextLength(kFolderEdit) != 0, InputRow::FolderEmpty, kind) ||
        !Require(model.TextLength(kExtensionEdit) != 0, InputRow::ExtensionEmpty, kind) ||
        !Require(model.TextLength(kNewExtensionEdit) != 0, InputRow::NewExtensionEmpty, kind)) {
        return;
    }
    // 2.
    if (!RefreshFields()) {
        ResetAfterRun(kind);
        return;
    }
    m_szPath = m_strFolder;
    m_szExt = m_strExtension;
    m_szNewExt = m_strNewExtension;
    PushFields();
    // 3 to 6.
    RenameListed(kind);
}

// The name keeps everything up to and including its last '.' and takes the new
// extension after it. A name with no '.' after its first byte keeps its whole name and
// gets "." and the new extension: "README" becomes "README.log", not "R".
void CRenameDlg::FormNewExtensionName() {
    const std::size_t dot = m_szEntry.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        m_szNewName.assign(m_szEntry).append(1, '.');
    } else {
        m_szNewName.assign(m_szEntry, 0, dot + 1);
    }
    m_szNewName.append(m_szNewExt);
}

// After a completed change the extension field shows the new extension and the
// new-extension field is empty; pushing them re-lists the folder at once. A failed run
// never gets here, so the old extension then stays and a refresh shows what is left.
void CRenameDlg::SwapExtensionFields() {
    if (!RefreshFields()) {
        return;
    }
    m_strExtension = m_strNewExtension;
    m_strNewExtension.clear();
    PushFields();
}

void CRenameDlg::RunCaseConversion() {
    const RunKind kind = Model().Check(kUpperMode) == 1 ? RunKind::UpperCase : RunKind::LowerCase;
    DialogModel& model = Model();
    // 1.
    if (!Require(model.TextLength(kFolderEdit) != 0, InputRow::FolderEmpty, kind) ||
        !Require(model.TextLength(kExtensionEdit) != 0, InputRow::ExtensionEmpty, kind)) {
        return;
    }
    // 2.
    if (!RefreshFields()) {
        ResetAfterRun(kind);
        return;
    }
    m_szPath = m_strFolder;
    m_szExt = m_strExtension;
    PushFields();
    // 3 to 5. Every entry is renamed, also when its name does not change.
    RenameListed(kind);
}

// The part of a run the extension change and the case conversion share once their
// fields are read: an empty list is an input error, otherwise every entry is renamed.
void CRenameDlg::RenameListed(RunKind kind) {
    m_nEntryCount = Model().Count(kCandidateList);
    if (!Require(m_nEntryCount != 0, InputRow::ListEmpty, kind)) {
        return;
    }
    Model().SetProgressRange(kProgress, 0, m_nEntryCount);
    m_nSkipped = 0;
    m_folder = m_fs.OpenFolder(m_szPath);
    if (RunEntryLoop(kind)) {
        CompleteRun(kind);
    }
}

// The whole name, extension included; bytes of multi-byte characters stay as they are.
void CRenameDlg::FormConvertedName(bool upper) {
    ConvertCase(m_szEntry, upper, m_fs.NameCharacters(), m_szConverted);
}

}  // namespace morvane
