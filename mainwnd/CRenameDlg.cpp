// The main window's state, start-up, event table, control groups and modes.
#include "CRenameDlg.h"

#include "ResourceIds.h"
#include "Templates.h"

namespace morvane {

using namespace res;

namespace {

// Enabled state of the mode-dependent controls, by the column of each rule.
struct ModeRow {
    // The control's id; a control without a row in the table below keeps its state when the mode
    // changes.
    int control;
    // Indexed by a rule's modeColumn, so the order of the flags must match the column numbers the
    // rules carry. Flags missing from a row would be false, so a further column would need a value
    // in every row.
    bool enabled[kModeColumns];  // serial, upper, lower, extension
};
constexpr ModeRow kModeTable[] = {
    {kNewNameLabel, {true, false, false, false}},
    {kStartNumberLabel, {true, false, false, false}},
    {kDigitsLabel, {true, false, false, false}},
    {kRenameInfoGroup, {true, true, true, true}},
    {kStartNumberEdit, {true, false, false, false}},
    {kNewNameEdit, {true, false, false, false}},
    {kDigitsUpDown, {true, false, false, false}},
    {kDigitsEdit, {true, false, false, false}},
    {kNewExtensionEdit, {false, false, false, true}},
    {kNewExtensionLabel, {false, false, false, true}},
};

}  // namespace

// Members are built in the order the class declares them, and the two journals come before m_fs
// and m_system. They therefore take the constructor's parameters, not the members, which are not
// yet set at that point.
CRenameDlg::CRenameDlg(IWindowSystem& windowSystem, IFileSystem& fileSystem, ISystem& system)
    : Dialog(MainDialogTemplate(), windowSystem),
      m_journals(fileSystem, system),
      m_journal(system, m_journals),
      m_fs(fileSystem),
      m_system(system),
      m_dx(Model(), windowSystem, text::kCaption) {
    // The bound strings are declared after m_dx, so they exist only once the initialiser list is
    // done; binding has to wait for the body.
    DoDataExchange();
}

// The new-extension edit and label are not in this set, so code that walks it leaves them as they
// were.
const std::vector<int>& CRenameDlg::FullSet() {
    // The order in which the run lock disables them.
    static const std::vector<int> kFullSet = {
        kFolderGroup,      kListGroup,     kNewNameLabel,    kExtensionLabel, kDigitsLabel,
        kStartNumberLabel, kIconStatic,    kRenameInfoGroup, kFolderEdit,     kBrowseButton,
        kCandidateList,    kExtensionEdit, kDigitsUpDown,    kDigitsEdit,     kStartNumberEdit,
        kStartButton,      kNewNameEdit,   kRefreshButton,   kDrivesButton,   kPropertiesButton,
        kOptionsGroup,     kSerialMode,    kUpperMode,       kLowerMode,      kExtensionMode,
        kVersionButton,
    };
    return kFullSet;
}

// Differs from the mode table in one control: kRenameInfoGroup is listed here, while the table
// keeps it enabled in every mode.
const std::vector<int>& CRenameDlg::SerialOnlyControls() {
    static const std::vector<int> kSerialOnly = {
        kNewNameLabel,    kStartNumberLabel, kDigitsLabel,  kRenameInfoGroup,
        kStartNumberEdit, kNewNameEdit,      kDigitsUpDown, kDigitsEdit,
    };
    return kSerialOnly;
}

// Ties each edit field to its member string and gives its edit limit. The extension field gets 0
// here; OnExtensionFieldChanged empties that field itself once the text is longer than five.
void CRenameDlg::DoDataExchange() {
    m_dx.Bind(kFolderEdit, &m_strFolder, 500);
    m_dx.Bind(kStartNumberEdit, &m_strStartNumber, 5);
    m_dx.Bind(kExtensionEdit, &m_strExtension, 0);
    m_dx.Bind(kNewNameEdit, &m_strNewName, 25);
    m_dx.Bind(kDigitsEdit, &m_strDigits, 1);
    m_dx.Bind(kNewExtensionEdit, &m_strNewExtension, 5);
}

// Brings the fields' text into the bound strings, replacing what they held. To change one field,
// refresh, assign its string, then push; BuildSearchPattern gives up with an empty path when this
// returns false.
bool CRenameDlg::RefreshFields() {
    return m_dx.Refresh();
}
// Writes all the bound strings back, not just the changed one, so a string left stale would
// overwrite what the user typed.
void CRenameDlg::PushFields() {
    m_dx.Push();
}

// Finds the handler by event and source id together; events of the window itself use
// kWindowSource. Enter does not come through this table: it reaches OnStart by way of OnOK.
bool CRenameDlg::RouteEvent(Event event, int id) {
    static constexpr EventEntry<CRenameDlg> kEventTable[] = {
        {Event::Paint, kWindowSource, &CRenameDlg::OnPaint},
        {Event::QueryDragIcon, kWindowSource, &CRenameDlg::OnQueryDragIcon},
        {Event::Click, kBrowseButton, &CRenameDlg::OnBrowse},
        {Event::FilesDropped, kWindowSource, &CRenameDlg::OnDropFiles},
        {Event::TextChanged, kFolderEdit, &CRenameDlg::OnFolderFieldChanged},
        {Event::Click, kStartButton, &CRenameDlg::OnStart},
        {Event::TextChanged, kExtensionEdit, &CRenameDlg::OnExtensionFieldChanged},
        {Event::Click, kRefreshButton, &CRenameDlg::OnRefreshList},
        {Event::Click, kSerialMode, &CRenameDlg::OnSerialMode},
        {Event::Click, kUpperMode, &CRenameDlg::OnUpperMode},
        {Event::Click, kLowerMode, &CRenameDlg::OnLowerMode},
        {Event::Click, kExtensionMode, &CRenameDlg::OnExtensionMode},
        {Event::DoubleClick, kCandidateList, &CRenameDlg::OnOpenEntry},
        {Event::Click, kPropertiesButton, &CRenameDlg::OnProperties},
        {Event::Click, kDrivesButton, &CRenameDlg::OnShowDrives},
        {Event::Click, kVersionButton, &CRenameDlg::OnVersion},
        {Event::Click, kHelpButton, &CRenameDlg::OnHelp},
        {Event::Help, kWindowSource, &CRenameDlg::OnHelp},  // the application's help command
        {Event::Command, kPreviewCommand, &CRenameDlg::OnPreview},
        {Event::Command, kUndoCommand, &CRenameDlg::OnUndo},
        {Event::Command, kReplaceCommand, &CRenameDlg::OnReplace},
        {Event::Command, kOpenEntryCommand, &CRenameDlg::OnOpenSelectedEntry},
        {Event::Command, kBackCommand, &CRenameDlg::OnGoBack},
        {Event::Command, kOrderByNameCommand, &CRenameDlg::OnOrderByName},
        {Event::Command, kOrderNaturalCommand, &CRenameDlg::OnOrderNatural},
        {Event::Command, kOrderByModifiedCommand, &CRenameDlg::OnOrderByModified},
        {Event::Command, kOrderByTakenCommand, &CRenameDlg::OnOrderByTaken},
        {Event::Command, kOrderBySizeCommand, &CRenameDlg::OnOrderBySize},
        {Event::Command, kOrderReversedCommand, &CRenameDlg::OnOrderReversed},
    };
    return Route<CRenameDlg>(kEventTable, this, event, id);
}

bool CRenameDlg::OnInitDialog() {
    // 1. Base initialisation: one push, so the edit limits take effect.
    PushFields();
    // 2. The window icon is the program's icon (kIcon); each binding shows it.
    // 3. Serial-number mode.
    DialogModel& model = Model();
    // The mode table is not applied at start-up. Its serial column disables just the new-extension
    // edit and label, which the end of this method does directly.
    model.SetCheck(kSerialMode, 1);
    model.SetCheck(kUpperMode, 0);
    model.SetCheck(kLowerMode, 0);
    model.SetCheck(kExtensionMode, 0);
    // 4.
    SetStatus(text::kSetAllFields);
    // 5. The up-down writes its position into the digits field.
    model.SetUpDownRange(kDigitsUpDown, 1, 5);
    model.SetUpDownPos(kDigitsUpDown, 1);
    // 6.
    RefreshFields();
    // The refresh above has already brought the up-down's 1 into m_strDigits. Without it, the push
    // below would write back the still empty string and blank the digits field.
    m_strStartNumber = "0";
    PushFields();
    // The list's order, kept from the last time, before anything is listed.
    ReadListOrder();
    // 7.
    ListDrives();
    // 8.
    ReadSettings();
    // 9. Whatever the settings reported, the window opens in serial-number mode.
    model.Enable(kNewExtensionEdit, false);
    model.Enable(kNewExtensionLabel, false);
    return true;
}

void CRenameDlg::OnOK() {
    OnStart();
}

// The status line is not a bound field, so this needs no push and no push overwrites it.
void CRenameDlg::SetStatus(const std::string& status) {
    Model().SetText(kStatusLine, status);
}

// Enables the full set whatever the mode: in upper-case mode the new-name edit comes back enabled
// too. A caller that keeps such a mode has to apply the mode table again afterwards.
void CRenameDlg::ResetControls() {
    SetStatus(text::kSetAllFields);
    for (int id : FullSet()) {
        Model().Enable(id, true);
    }
}

void CRenameDlg::ApplyModeTable(int mode) {
    // A mode button that no rule names falls back to column 0, the serial one.
    int column = 0;
    for (const RenameRule& rule : RenameRules()) {
        if (rule.modeButton == mode) {
            column = rule.modeColumn;
        }
    }
    // For the extension mode, column 3, the digits edit is disabled and the new-extension edit
    // enabled. Only the enabled state changes here; the texts and the check marks stay.
    for (const ModeRow& row : kModeTable) {
        Model().Enable(row.control, row.enabled[column]);
    }
}

void CRenameDlg::OnSerialMode() {
    ApplyModeTable(kSerialMode);
}
void CRenameDlg::OnUpperMode() {
    ApplyModeTable(kUpperMode);
}
void CRenameDlg::OnLowerMode() {
    ApplyModeTable(kLowerMode);
}
void CRenameDlg::OnExtensionMode() {
    ApplyModeTable(kExtensionMode);
}

// The window system draws the minimized window from the window icon (kIcon), so
// there is nothing to paint by hand and no drag icon to hand out.
void CRenameDlg::OnPaint() {}
// The event table names this handler and OnPaint, so removing either means removing its row as
// well.
void CRenameDlg::OnQueryDragIcon() {}

}  // namespace morvane
