/*
 * Describes a dialog's buttons, list and spin edit to assistive technology through Qt's
 * accessibility interfaces. Qt passes a class name and a widget to the installed factory, which
 * answers with a matching interface or null. What the widget alone does not tell, such as a
 * button's kind, its check mark or an up-down's range, is read from the dialog's model when asked,
 * by way of the binding that is the widget's parent. Actions travel the other way as clicks,
 * selections, steps or edited text. The list also keeps a table of its item interfaces by row,
 * which is emptied when its model resets.
 */
#include "ControlAccessible.h"

#include <QAbstractItemModel>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <unordered_map>

#include "ControlWidgets.h"
#include "QtDialogBinding.h"

namespace morvane {
namespace {

// The action's identifier, compared as a string in doAction; the wording shown to the user comes
// from localizedActionName.
const QString kActivateAction = QStringLiteral("Activate");

// Works only for a direct child of the binding: one step up is taken, and a parent of another
// class, or no parent, gives null.
QtDialogBinding* BindingOf(const QWidget* widget) {
    return widget == nullptr ? nullptr : qobject_cast<QtDialogBinding*>(widget->parentWidget());
}

// The id of a control widget in its dialog's model; -1 for a widget the model does not
// know (one nobody addresses, or one still being built).
int ModelIdOf(const QWidget* widget) {
    const QtDialogBinding* binding = BindingOf(widget);
    if (binding == nullptr) {
        return -1;
    }
    const int id = binding->ControlIdOf(widget);
    return id > 0 && binding->BoundDialog().Model().Has(id) ? id : -1;
}

// The template's kind of a control widget; a push button for one the model does not know.
ControlKind KindOf(const QWidget* widget) {
    const int id = ModelIdOf(widget);
    // An id other than -1 also proves that the binding exists, so BindingOf needs no second null
    // check here.
    return id == -1 ? ControlKind::PushButton : BindingOf(widget)->BoundDialog().Model().KindOf(id);
}

// A push button, radio button or check box. Role and state follow the kind in the model rather
// than the widget's class, and are worked out again at each call, so nothing here can go stale.
class ButtonAccessible : public QAccessibleWidget {
  public:
    explicit ButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button) {}

    QAccessible::Role role() const override { return RoleOf(KindOf(widget())); }

    QString text(QAccessible::Text t) const override {
        // An accessible name set on the widget wins; the caption serves only when there is none.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return Button()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const int id = ModelIdOf(widget());
        switch (KindOf(widget())) {
            case ControlKind::AutoRadio:
            case ControlKind::AutoCheckBox:
                state.checkable = true;
                // The check mark is the model's, not the widget's. KindOf gives a push button for
                // an unknown widget, so in this case the id is valid and the binding is not null.
                // Only a check value of 1 counts as checked.
                state.checked = BindingOf(widget())->BoundDialog().Model().Check(id) == 1;
                break;
            case ControlKind::DefaultPushButton:
                state.defaultButton = true;
                break;
            case ControlKind::PushButton:
            case ControlKind::Edit:
            case ControlKind::GroupBox:
            case ControlKind::Static:
            case ControlKind::StaticIcon:
            case ControlKind::ListBox:
            case ControlKind::ProgressBar:
            case ControlKind::UpDown:
                break;
        }
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        // A disabled button offers neither press nor toggle, but still lists what the base class
        // offers.
        if (widget()->isEnabled()) {
            names << pressAction();
            if (Button()->isCheckable()) {
                names << toggleAction();
            }
        }
        return names + QAccessibleWidget::actionNames();
    }

    // A click, as the mouse makes it: the binding passes it to the dialog, which decides
    // what the button shows. It is queued, as Qt's own buttons queue theirs, so that the
    // action answers at once: a click that opens a box would otherwise keep assistive
    // technology waiting until the box is closed.
    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction()) {
            Button()->animateClick();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    static QAccessible::Role RoleOf(ControlKind kind) {
        // The switch names each kind and has no default, so a compiler can warn when a kind is
        // added. The return after it covers a value outside the enumeration.
        switch (kind) {
            case ControlKind::AutoRadio:
                return QAccessible::RadioButton;
            case ControlKind::AutoCheckBox:
                return QAccessible::CheckBox;
            case ControlKind::PushButton:
            case ControlKind::DefaultPushButton:
            case ControlKind::Edit:
            case ControlKind::GroupBox:
            case ControlKind::Static:
            case ControlKind::StaticIcon:
            case ControlKind::ListBox:
            case ControlKind::ProgressBar:
            case ControlKind::UpDown:
                return QAccessible::Button;
        }
        return QAccessible::Button;
    }

    // The constructor takes nothing but a QAbstractButton, which is what makes this cast hold.
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// One entry of the list, known by its row; its text and state are read when asked.
class ListItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    ListItemAccessible(QListView* view, int row) : m_view(view), m_row(row) {}

    // Assistive technology may keep an item after its view is gone or its list has shrunk: row 5
    // is no longer valid once 3 entries remain. The null tests must come before the row count is
    // read, and methods that use Index() must ask this first.
    bool isValid() const override {
        return m_view != nullptr && m_view->model() != nullptr &&
               m_row < m_view->model()->rowCount();
    }
    // An item is no QObject, so Qt cannot find or drop its interface by object; ListAccessible
    // registers and deletes it by id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_view == nullptr ? nullptr : m_view->window()->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_view);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) {
            return {};
        }
        return Index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // visualRect answers in the viewport's coordinates, so the corner is mapped from the
        // viewport and not from the view, whose frame would shift it.
        const QRect shown = m_view->visualRect(Index());
        return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = m_view->selectionModel()->isSelected(Index());
        // The current entry counts as focused only while the view itself has the keyboard focus.
        state.focused = m_view->hasFocus() && m_view->currentIndex() == Index();
        state.disabled = !m_view->isEnabled();
        const QRect shown = m_view->visualRect(Index());
        // An entry partly in sight is visible. In a viewport 200 pixels high, an entry 20 high at
        // 190 still intersects it, while one starting at 200 does not.
        state.invisible = !m_view->isVisible() || !m_view->viewport()->rect().intersects(shown);
        state.offscreen = state.invisible;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast comes before the conversion to void*: with two base classes the action part
        // lies at its own address, and the caller turns the pointer straight back into that type.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || !m_view->isEnabled()) {
            return {};
        }
        return {kActivateAction, toggleAction()};
    }
    QString localizedActionName(const QString& action) const override {
        if (action == kActivateAction) {
            return QStringLiteral("開く");
        }
        if (action == toggleAction()) {
            return QStringLiteral("選択");
        }
        return QAccessibleActionInterface::localizedActionName(action);
    }
    QString localizedActionDescription(const QString& action) const override {
        if (action == kActivateAction) {
            return QStringLiteral("ダブルクリックと同じく項目を開きます");
        }
        if (action == toggleAction()) {
            return QStringLiteral("項目を選択します");
        }
        return QAccessibleActionInterface::localizedActionDescription(action);
    }
    void doAction(const QString& action) override {
        if (!isValid() || !m_view->isEnabled()) {
            return;
        }
        // ClearAndSelect makes this entry the only selected one. Repeating the action leaves it
        // selected, so despite its name the action does not take a selection away.
        if (action == toggleAction()) {
            // Selecting is what a click does; the binding passes the selection on.
            m_view->selectionModel()->setCurrentIndex(Index(), QItemSelectionModel::ClearAndSelect);
        } else if (action == kActivateAction) {
            // Queued, as a button's click is: the action answers before the entry opens.
            QPointer<QtDialogBinding> binding = BindingOf(m_view);
            // Id and row are copied because a model reset may delete this item before the queued
            // call runs; the lambda must not capture this. The binding is held by a QPointer for
            // the same reason and tested again when the call arrives.
            const int id = ModelIdOf(m_view);
            const int row = m_row;
            // An id other than -1 means ModelIdOf found a binding, so the call below has an object
            // to be queued on.
            if (id != -1) {
                QMetaObject::invokeMethod(
                    binding,
                    [binding, id, row] {
                        if (binding != nullptr) {
                            binding->OpenEntry(id, row);
                        }
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const QListView* View() const { return m_view; }
    int Row() const { return m_row; }

  private:
    // Needs a view and a model; callers make sure of both through isValid().
    QModelIndex Index() const { return m_view->model()->index(m_row, 0); }

    // Becomes null by itself when the view is destroyed, which isValid() relies on.
    QPointer<QListView> m_view;
    int m_row;
};

// The list with one child per entry. Item interfaces are made when asked for and live
// until the entries are replaced, so a list of 100,000 names costs nothing until read.
class ListAccessible : public QAccessibleWidget {
  public:
    explicit ListAccessible(QListView* view) : QAccessibleWidget(view, QAccessible::List) {}
    // Items left behind are invalid without their view; the cache deletes them.
    ~ListAccessible() override { QObject::disconnect(m_reset); }

    int childCount() const override {
        return View()->model() == nullptr ? 0 : View()->model()->rowCount();
    }
    // Gives the same interface for a row each time until the model resets. A row outside 0 to
    // childCount() - 1 gives null.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Tied to the reset before any item is stored, so no stored item can miss one.
        ForgetItemsOnReset();
        const auto found = m_items.find(index);
        if (found != m_items.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        auto* item = new ListItemAccessible(View(), index);
        // Registering hands the item to Qt's cache, which owns it from then on. Only the id is
        // kept here, and the item must be deleted through that id, never directly.
        m_items.emplace(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    // The role is tested before the cast, since the interface handed in may be of another kind. An
    // item of another list has a different view and gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr || child->role() != QAccessible::ListItem) {
            return -1;
        }
        const auto* item = static_cast<const ListItemAccessible*>(child);
        return item->View() == View() ? item->Row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // indexAt expects viewport coordinates, while the point comes in screen coordinates. A
        // point below the last entry has no valid index and gives null.
        const QPoint at = View()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = View()->indexAt(at);
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = View()->currentIndex();
        return View()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

  private:
    QListView* View() const { return static_cast<QListView*>(widget()); }

    // The view may get its model after this interface is made, so the items are tied
    // to the model's resets when the first one is asked for.
    void ForgetItemsOnReset() const {
        // A live connection converts to true, so later calls do not connect again; a second
        // connection would only repeat the work. With the view as context object, the connection
        // also ends when the view is destroyed.
        if (!m_reset && View()->model() != nullptr) {
            m_reset = QObject::connect(View()->model(), &QAbstractItemModel::modelReset, View(),
                                       [this] { ForgetItems(); });
        }
    }

    // Each id is given back to Qt's cache, which deletes the item. The table is then cleared so
    // that child() makes new items instead of looking up ids that no longer exist.
    void ForgetItems() const {
        for (const auto& [row, id] : m_items) {
            QAccessible::deleteAccessibleInterface(id);
        }
        m_items.clear();
    }

    // Both are mutable because Qt asks for children through const methods, and that is when the
    // connection and the items are made.
    mutable QMetaObject::Connection m_reset;
    mutable std::unordered_map<int, QAccessible::Id> m_items;
};

// The edit an up-down steps, with its up-down: a spin button whose value is the edit's
// number, within the up-down's range. Setting the value or the text types into the edit,
// stepping steps the up-down: the user's own paths. Its text reads as the edit's.
class SpinEditAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public QAccessibleTextInterface {
  public:
    explicit SpinEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::SpinBox) {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
    }

    // Each interface is a separate base class at its own address, so the pointer must be cast to
    // that base before it becomes void*. Other types are left to the widget's own interface.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Edit()->isReadOnly();
        state.focusable = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Edit()->text();
        }
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        // Only the value can be set, and only while the edit is enabled. The text goes in as
        // given; limits are applied in setCurrentValue.
        if (t == QAccessible::Value && Edit()->isEnabled()) {
            Edit()->setText(text);
        }
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Edit()->isEnabled()) {
            names << increaseAction() << decreaseAction();
        }
        return names;
    }
    void doAction(const QString& action) override {
        QtDialogBinding* binding = BindingOf(Edit());
        // -1 stands for no up-down, whether the binding is missing or knows none for this edit.
        // The action then goes to the base class.
        const int upDown = binding == nullptr ? -1 : binding->UpDownOf(ModelIdOf(Edit()));
        if (upDown != -1 && (action == increaseAction() || action == decreaseAction())) {
            // One step up or down, the same amount that minimumStepSize reports.
            binding->StepUpDown(upDown, action == increaseAction() ? 1 : -1);
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    // The value interface.
    QVariant currentValue() const override {
        // Text that is not a whole number, an empty edit included, gives an empty QVariant rather
        // than 0, so "12" reads as 12 and "" as no value.
        bool number = false;
        const int value = Edit()->text().toInt(&number);
        return number ? QVariant(value) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override {
        const int lowest = minimumValue().toInt();
        const int highest = maximumValue().toInt();
        if (Edit()->isEnabled() && value.canConvert<int>()) {
            // A number outside the range is moved to the nearest limit before it is typed: with a
            // range of 1 to 50, 80 becomes "50". std::clamp requires that the lower limit does not
            // exceed the upper.
            Edit()->setText(QString::number(std::clamp(value.toInt(), lowest, highest)));
        }
    }
    QVariant maximumValue() const override { return Range(true); }
    QVariant minimumValue() const override { return Range(false); }
    QVariant minimumStepSize() const override { return 1; }

    // The text interface: the edit's one line, read where it stands.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // An edit has at most one selection, number 0. The end offset is one past the last
        // character: "234" selected in "12345" gives 1 and 4. Without a selection both offsets are
        // 0.
        if (selectionIndex == 0 && Edit()->hasSelectedText()) {
            *startOffset = Edit()->selectionStart();
            *endOffset = *startOffset + static_cast<int>(Edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    // With a single selection possible, adding one replaces the one that is there.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { Edit()->deselect(); }
    // The index is ignored, as there is only one selection. QLineEdit takes a start and a length,
    // so offsets 1 and 4 become start 1, length 3.
    void setSelection(int, int startOffset, int endOffset) override {
        Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        // The end offset is exclusive here too: 1 and 4 on "12345" give "234".
        return Edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint& point) const override {
        // The point arrives in screen coordinates and must be mapped into the edit first.
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    // The whole text is reported as one run without attributes, whatever offset is asked about.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    // Read from the model at each call, so a changed range takes effect at once. An edit without
    // an up-down has no limits to report and gives an empty QVariant.
    QVariant Range(bool upper) const {
        const QtDialogBinding* binding = BindingOf(Edit());
        const int upDown = binding == nullptr ? -1 : binding->UpDownOf(ModelIdOf(Edit()));
        if (upDown == -1) {
            return {};
        }
        const DialogModel& model = binding->BoundDialog().Model();
        return upper ? model.UpDownUpper(upDown) : model.UpDownLower(upDown);
    }
};

// Null means the class is not handled here, which leaves Qt free to look elsewhere for an
// interface. The widget test comes first because the branches below cast the object without
// checking it again.
QAccessibleInterface* ControlAccessibleFactory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    // The names come from the meta-objects, so they match Qt's spelling, namespace included, and
    // follow a renamed class.
    if (className == QLatin1String(ControlPushButton::staticMetaObject.className()) ||
        className == QLatin1String(ControlRadioButton::staticMetaObject.className()) ||
        className == QLatin1String(ControlCheckBox::staticMetaObject.className())) {
        return new ButtonAccessible(static_cast<QAbstractButton*>(object));
    }
    if (className == QLatin1String(ControlListView::staticMetaObject.className())) {
        return new ListAccessible(static_cast<QListView*>(object));
    }
    if (className == QLatin1String(ControlSpinEdit::staticMetaObject.className())) {
        return new SpinEditAccessible(static_cast<QLineEdit*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallControlAccessibility() {
    // The initializer of a local static runs once, even with calls from several threads, so
    // calling this function again installs nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(ControlAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace morvane
