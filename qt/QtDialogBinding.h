// The Qt window of one dialog: widgets built from the dialog's template, a mirror of its
// control model, and the user's acts passed on to the dialog. It owns no behaviour:
// Enter, Esc and the close box go to the dialog, which decides; the window closes when
// the dialog has ended.
//
// Model changes are coalesced: each change marks its control and one sync is queued,
// so a handler that changes a list 100,000 times costs one view refresh. SyncNow applies
// the pending changes at once (before a message box opens, while a long command
// repaints).
#pragma once

#include <QDialog>
#include <QFont>
#include <QTimer>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "Dialog.h"
#include "DialogUnits.h"

namespace morvane {

class EntryListModel;
class ReportListModel;

class QtDialogBinding : public QDialog, public IModelObserver {
    Q_OBJECT
  public:
    // A dialog whose template asks for a task-bar window gets a top-level window of its
    // own; others are dialogs over parent.
    explicit QtDialogBinding(Dialog& dialog, QWidget* parent = nullptr);
    ~QtDialogBinding() override;

    Dialog& BoundDialog() const { return m_dialog; }
    // The widget of a control by its id, or of a template row by its position.
    QWidget* ControlWidget(int id) const;
    QWidget* RowWidget(std::size_t row) const;
    const DialogBaseUnits& BaseUnits() const { return m_units; }

    // The id of the control a widget (or a widget inside it) belongs to; kWindowSource
    // for the window itself.
    int ControlIdOf(const QObject* object) const;
    // Opens a list entry as a double-click on it does.
    void OpenEntry(int listId, int row);
    // The up-down that steps an edit, -1 for none; a step of it, as its arrows make one.
    int UpDownOf(int buddyId) const;
    void StepUpDown(int upDownId, int delta);

    void SyncNow();
    // A context-menu entry or shortcut of the dialog's own, chosen by the user.
    void RunCommand(int command);
    // The dialog's timers: each tick reaches the dialog as one of the user's acts does.
    void StartTimer(int id, int milliseconds);
    void StopTimer(int id);
    void ControlChanged(int id, Change what) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Row {
        const ControlTemplate* control = nullptr;
        QWidget* widget = nullptr;
        EntryListModel* entries = nullptr;  // list boxes
        ReportListModel* report = nullptr;  // list boxes with the report style
        unsigned pending = 0;               // Change bits not yet shown
        QRect base{};                       // where it stands in a window of the template's size
    };

    void SetUpWindow();
    void ApplyWindowSize();
    void LayOutToWindowSize();
    QWidget* MakeWidget(Row& row);
    QWidget* MakeEdit(const ControlTemplate& control);
    QWidget* MakeButton(const ControlTemplate& control);
    QWidget* MakeList(Row& row);
    QWidget* MakeUpDown(const ControlTemplate& control);
    void AttachUpDowns();
    void NameFromLabels();
    void FindRadioGroups();
    void SetUpTabOrder();
    void ShowGroupStop(int id);

    void Apply(Row& row, unsigned what);
    void ApplyText(const Row& row);
    void ApplyCheck(const Row& row);
    void ApplySelection(const Row& row);
    void ApplyProgress(const Row& row);
    void ApplyFocus(const Row& row);
    void ApplyAll();

    void OnTyped(int id, const QString& typed);
    void OnListSelection(int id);
    void OnFocusMoved(QWidget* now);
    bool HandleKey(QObject* watched, const QKeyEvent& key);
    bool HandleCommandKeys(QObject* watched, QKeyEvent& key);
    bool HandleArrow(QObject* watched, int key);
    void MoveInGroup(int id, int step);
    bool AcceptsDrops(const QDropEvent& event) const;

    // Runs one of the user's acts on the dialog, then shows its effects and closes the
    // window when the act ended the dialog.
    template <typename Act>
    void Forward(Act act);
    void AfterAct();

    Dialog& m_dialog;
    DialogModel& m_model;
    QFont m_font;
    DialogBaseUnits m_units;
    std::vector<Row> m_rows;  // template order
    std::unordered_map<int, std::size_t> m_rowOfId;
    std::unordered_map<const QObject*, int> m_idOfWidget;
    std::unordered_map<int, int> m_upDownOfBuddy;
    // Automatic radio buttons in a row of the template form a group: one tab stop, and
    // the arrow keys move within it.
    std::vector<std::vector<int>> m_radioGroups;
    std::unordered_map<int, QTimer*> m_timers;  // owned as children of the window
    std::unordered_map<int, std::size_t> m_groupOfRadio;
    std::vector<std::size_t> m_dirty;
    bool m_syncQueued = false;
    bool m_syncing = false;  // widget signals raised by the sync itself are not the user's
    int m_actDepth = 0;
    bool m_ended = false;
    bool m_sizing = false;  // the binding itself gives the window the model's size
};

}  // namespace morvane
