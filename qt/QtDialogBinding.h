// The Qt window of one dialog: widgets built from the dialog's template, each showing
// its control's state in the model, and the user's acts passed on to the dialog through
// the shared mirror (ModelMirror.h). It owns no behaviour: Enter, Esc and the close box
// go to the dialog, which decides; the window closes when the dialog has ended.
#pragma once

#include <QDialog>
#include <QFont>
#include <QTimer>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "Dialog.h"
#include "DialogUnits.h"
#include "ModelMirror.h"

namespace morvane {

class EntryListModel;
class ReportListModel;

class QtDialogBinding : public QDialog, public ModelMirror {
    Q_OBJECT
  public:
    // A dialog whose template asks for a task-bar window gets a top-level window of its
    // own; others are dialogs over parent.
    explicit QtDialogBinding(Dialog& dialog, QWidget* parent = nullptr);
    ~QtDialogBinding() override;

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
    void StartTimer(int id, int milliseconds) override;
    void StopTimer(int id) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Row {
        const ControlTemplate* control = nullptr;
        QWidget* widget = nullptr;
        EntryListModel* entries = nullptr;  // list boxes
        ReportListModel* report = nullptr;  // list boxes with the report style
        QRect base{};                       // where it stands in a window of the template's size
    };

    void SetUpWindow();
    void LayOutToWindowSize();
    QWidget* MakeWidget(Row& row);
    QWidget* MakeEdit(const ControlTemplate& control);
    QWidget* MakeButton(const ControlTemplate& control);
    QWidget* MakeList(Row& row);
    QWidget* MakeUpDown(const ControlTemplate& control);
    void AttachUpDowns();
    void NameFromLabels();
    void SetUpTabOrder();
    void ShowGroupStop(int id);

    std::unordered_map<int, QTimer*> m_timers;  // owned as children of the window

    bool HasWindow() const override { return true; }
    bool ScheduleSync() override;
    void ApplyControl(std::size_t row, unsigned what) override;
    void ResizeToUnits(DialogUnitsSize size) override;
    void EndWindow(int endCode) override;
    void Apply(Row& row, unsigned what);
    void ApplyText(const Row& row);
    void ApplyCheck(const Row& row);
    void ApplySelection(const Row& row);
    void ApplyProgress(const Row& row);
    void ApplyFocus(const Row& row);

    void OnTyped(int id, const QString& typed);
    void OnListSelection(int id);
    void OnFocusMoved(QWidget* now);
    bool HandleKey(QObject* watched, const QKeyEvent& key);
    bool HandleCommandKeys(QObject* watched, QKeyEvent& key);
    bool HandleArrow(QObject* watched, int key);
    void MoveInGroup(int id, int step);
    bool AcceptsDrops(const QDropEvent& event) const;

    QFont m_font;
    DialogBaseUnits m_units;
    std::vector<Row> m_rows;  // template order
    std::unordered_map<const QObject*, int> m_idOfWidget;
    std::unordered_map<int, int> m_upDownOfBuddy;
};

}  // namespace morvane
