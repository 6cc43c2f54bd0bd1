// The main window: one modal dialog that lists a folder's candidates and renames them.
// Its handlers share the window's fields; each concern lives in a file of its own
// (start-up and modes, candidate list, navigation, rename runs, settings file).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataExchange.h"
#include "Dialog.h"
#include "FileSystem.h"
#include "ListOrder.h"
#include "RenameRules.h"
#include "RunJournal.h"
#include "RunPlan.h"
#include "System.h"
#include "UndoCarrier.h"

namespace morvane {

// What a list entry stands for. The list shows only the text, and on Linux a file may be
// named like a mark ("<<ﾌｫﾙﾀﾞ>> x"), so the text alone never decides what an entry is.
enum class EntryKind : std::uint8_t { File, Folder, Back, Drive };

// The window answers what a run and an undo ask and tell (RunCarrier, UndoCarrier) with
// its boxes, status line and progress bar.
class CRenameDlg : public Dialog, private IRunTalk, private IUndoTalk {
  public:
    CRenameDlg(IWindowSystem& windowSystem, IFileSystem& fileSystem, ISystem& system);

    // The serial-only controls and the full set, in the order the handlers walk them.
    static const std::vector<int>& FullSet();
    static const std::vector<int>& SerialOnlyControls();

    // The candidate list's context menu, the shortcut keys and the start button's tip.
    bool HasContextMenu(int id) const override;
    std::vector<MenuEntry> ContextMenu(int id) override;
    std::span<const ShortcutKey> ShortcutKeys() const override;
    std::span<const ShortcutKey> ControlKeys(int id) const override;  // the list's
    std::string_view ToolTip(int id) const override;

    // The path given on the command line, opened once the window shows: a folder shows
    // that folder, a file its folder with its extension, as a drop of the file does.
    void OpenStartPath(const std::string& path);

    // What a list entry was ordered by, as the user reads it ("2024/05/01 12:34:56
    // (撮影日時)", "1,234 バイト"); empty under the name orders and for folders.
    std::string OrderKeyText(int index) const;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;      // Enter: the start command
    void OnCancel() override;  // Esc and the close box: the exit procedure
    bool RouteEvent(Event event, int id) override;

  private:
    // --- state and start-up (CRenameDlg.cpp)
    void DoDataExchange();
    bool RefreshFields();
    void PushFields();
    void ResetControls();
    void ApplyModeTable(int mode);
    void OnPaint();
    void OnQueryDragIcon();
    void OnSerialMode();
    void OnUpperMode();
    void OnLowerMode();
    void OnExtensionMode();
    void SetStatus(const std::string& text);

    // --- candidate list (CandidateList.cpp)
    void BuildSearchPattern();
    void ListFolder();
    void ArrangeList(std::vector<FoundEntry> entries, IFolder& folder);
    EntryKind KindOfEntry(int index) const;
    void ShowCount(int entryCount, bool back);
    void ListDrives();
    void OnFolderFieldChanged();
    void OnExtensionFieldChanged();

    // --- navigation (Navigation.cpp)
    void AdoptPath(const std::string& fullPath);
    void OnOpenEntry();
    void OnOpenSelectedEntry();
    void OnGoBack();
    void OnDropFiles();
    void OnBrowse();
    void OnRefreshList();
    void OnShowDrives();
    void ShowFolder(std::string folder, std::string extension);
    bool FolderFitsField(const std::string& path) const;
    std::string ListedFolder(const std::string& typed);

    // --- rename runs (RenameRun.cpp, InputChecks.cpp); the rules are in RenameRules.h,
    //     the plan in RunPlan.h, the run itself in RunCarrier.h
    void OnStart();
    void Run(RunKind kind, Passage passage);
    bool CheckInputs(const RenameRule& rule);
    bool CheckInput(InputRow row, const RenameRule& rule);
    bool ReadRunInputs(const RenameRule& rule);
    bool Require(bool holds, InputRow row, const RenameRule& rule);
    std::vector<bool> KindsOfEntries() const;
    void CompleteRun(const RenameRule& rule, int done);
    void SwapExtensionFields();
    void ResetAfterRun(const RenameRule& rule);
    // What the run asks and tells (IRunTalk).
    void SetRunProgressRange(int total) override;
    void SetRunProgress(int done) override;
    void EndRunProgress() override;
    bool AskToRename(const std::string& entry) override;
    void RenameFailed(const RenameResult& result, const std::string& entry,
                      const std::string& newName) override;
    const RenameRule* m_runRule = nullptr;  // the rule of the run going on
    RunInputs m_inputs;                     // what the run read from the fields
    JournalFolder m_journals;  // every run's journal; undo takes the newest finished one
    RunJournal m_journal;      // the journal of the run going on

    // --- preview of the new names (RunCommands.cpp), its window's size (PreviewSize.cpp)
    void OnPreview();
    std::vector<std::string> OrderKeysShown() const;
    DialogUnitsSize ReadPreviewSize();
    void KeepPreviewSize(DialogUnitsSize size);

    // --- find and replace in the names (ReplaceCommand.cpp; its dialog is CReplaceDlg)
    void OnReplace();

    // --- undo of the newest run (UndoCommand.cpp; the undo itself in UndoCarrier.h)
    void OnUndo();
    void UndoBlocked(UndoBlock why, const std::string& folder) override;
    bool AskUndo(const JournalContent& journal, std::size_t count) override;
    void UndoStarted() override;
    void UndoSkipped(const std::vector<const JournalRecord*>& skipped) override;
    void RetireFailed() override;

    // --- the list's order (ListOrderCommands.cpp; the orders are in ListOrder.h)
    MenuEntry OrderSubmenu() const;
    void OnOrderByName();
    void OnOrderNatural();
    void OnOrderByModified();
    void OnOrderByTaken();
    void OnOrderBySize();
    void OnOrderReversed();
    void ChooseOrder(ListOrder order);
    std::string OrderFilePath();
    void ReadListOrder();
    void SaveListOrder();
    ListOrder m_listOrder;
    std::vector<OrderKey> m_orderKeys;  // beside the list's entries, while the list is a folder's

    // --- settings file (SettingsFile.cpp)
    std::string SettingsFilePath();  // empty when there is no folder to keep it in
    std::string SettingsFolder();    // where the settings file and the program's files lie
    void ReadSettings();
    bool WriteSettings(const std::string& path);   // true when the window may close
    bool DeleteSettings(const std::string& path);  // true when the window may close

    // --- secondary dialogs (dialogs/)
    void OnProperties();
    void OnVersion();
    void OnHelp();

    IFileSystem& m_fs;
    ISystem& m_system;
    DataExchange m_dx;

    // The folder and mask the list was last read with, taken from the fields; a run
    // reads the folder again as it starts and lists it afresh when it ends.
    std::string m_szPath;
    std::string m_szMask;
    // What a run counted, kept until it ends (what it read from the fields is m_inputs).
    std::int32_t m_nDigits = 0;
    std::int32_t m_nNumber = 0;
    std::int32_t m_nEntryCount = 0;

    // Bound fields.
    std::string m_strFolder;
    std::string m_strStartNumber;
    std::string m_strExtension;
    std::string m_strNewName;
    std::string m_strDigits;
    std::string m_strNewExtension;
};

// Texts of the main window shared by its files.
namespace text {
inline constexpr const char* kCaption = "Morvane";
inline constexpr const char* kSetAllFields = "各項目をすべて設定してください";
inline constexpr const char* kFolderMark = "<<ﾌｫﾙﾀﾞ>>";
inline constexpr const char* kBackEntry = "< ← 戻る >";
inline constexpr const char* kBackMark = "< ← 戻る";
inline constexpr const char* kDriveSuffix = " ドライブ";
inline constexpr const char* kObjectCount = "ｵﾌﾞｼﾞｪｸﾄ数";
inline constexpr const char* kFileCount = "ﾌｧｲﾙ数";
inline constexpr const char* kNeverFolder = "pagefile.sys";
}  // namespace text

}  // namespace morvane
