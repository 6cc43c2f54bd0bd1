#include "QtDialogBinding.h"

#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <string>

#include "ControlAccessible.h"
#include "ControlWidgets.h"
#include "DialogFont.h"
#include "DisplayText.h"
#include "EntryListModel.h"
#include "ProgramIcon.h"
#include "QtCommandInput.h"
#include "QtCommands.h"
#include "ReportListView.h"
#include "UpDownWidget.h"

namespace morvane {
namespace {

constexpr int kIconSize = 32;

QString CaptionOf(const ControlTemplate& control) {
    return ToDisplay(control.caption);
}

Qt::FocusPolicy FocusPolicyOf(const ControlTemplate& control) {
    return TakesFocus(control) ? Qt::StrongFocus : Qt::ClickFocus;
}

// A label's text names the control it labels, without the colon that ends it on screen
// or the mark that starts it.
QString NameFromLabel(QString text) {
    const QChar mark(0x25A0);  // ■
    if (text.startsWith(mark)) {
        text.remove(0, 1);
    }
    const QChar wideColon(0xFF1A);
    while (!text.isEmpty() &&
           (text.back() == wideColon || text.back() == QLatin1Char(':') || text.back().isSpace())) {
        text.chop(1);
    }
    return text;
}

// A static taller than a line breaks its text into lines, as Windows' statics do.
constexpr int kOneLine = 12;

// Latin text is wider in our fonts than in the template's: a left-aligned static of one
// line grows to the right, up to the window's edge, rather than cut its text. One that
// follows the window's edge has the width the window gives it.
void GrowToText(QLabel* label, const ControlTemplate& control, int clientWidth) {
    if (HasStyle(control, kCentred) || HasStyle(control, kStretchRight) || label->wordWrap()) {
        return;
    }
    const int needed = label->sizeHint().width();
    if (needed > label->width()) {
        label->resize(std::min(needed, clientWidth - label->x()), label->height());
    }
}

}  // namespace

QtDialogBinding::QtDialogBinding(Dialog& dialog, QWidget* parent)
    : QDialog(parent),
      ModelMirror(dialog, QtCommandInput()),
      m_font(DialogFont(m_model.Template())),
      m_units(DialogBaseUnits::Of(m_font)) {
    InstallControlAccessibility();
    setFont(m_font);
    const auto controls = m_model.Template().controls;
    m_rows.reserve(controls.size());
    for (const ControlTemplate& control : controls) {
        m_rows.push_back(Row{&control});
    }
    for (Row& row : m_rows) {
        row.widget = MakeWidget(row);
        row.widget->setObjectName(QStringLiteral("control_%1").arg(row.control->id));
        m_idOfWidget.emplace(row.widget, row.control->id);
    }
    // Group boxes only frame the controls drawn over them.
    for (const Row& row : m_rows) {
        if (row.control->kind == ControlKind::GroupBox) {
            row.widget->lower();
        }
    }
    AttachUpDowns();
    for (Row& row : m_rows) {
        row.base = row.widget->geometry();
    }
    NameFromLabels();
    SetUpTabOrder();
    SetUpWindow();
    ApplyAll();
    StartMirroring();
    InstallCommands(*this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { OnFocusMoved(now); });
}

QtDialogBinding::~QtDialogBinding() {
    StopMirroring();
}

void QtDialogBinding::OpenEntry(int listId, int row) {
    Forward([&] { m_dialog.DoubleClickEntry(listId, row); });
}

int QtDialogBinding::UpDownOf(int buddyId) const {
    const auto it = m_upDownOfBuddy.find(buddyId);
    return it == m_upDownOfBuddy.end() ? -1 : it->second;
}

void QtDialogBinding::StepUpDown(int upDownId, int delta) {
    Forward([&] { m_model.UpDownStep(upDownId, delta); });
}

void QtDialogBinding::StartTimer(int id, int milliseconds) {
    QTimer*& timer = m_timers[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { ElapseTimer(id); });
    }
    timer->start(milliseconds);
}

void QtDialogBinding::StopTimer(int id) {
    const auto it = m_timers.find(id);
    if (it != m_timers.end()) {
        it->second->stop();
    }
}

void QtDialogBinding::EndWindow(int endCode) {
    done(endCode);
}

QWidget* QtDialogBinding::ControlWidget(int id) const {
    const std::size_t row = RowOfId(id);
    return row == kNoRow ? nullptr : m_rows[row].widget;
}

QWidget* QtDialogBinding::RowWidget(std::size_t row) const {
    return row < m_rows.size() ? m_rows[row].widget : nullptr;
}

void QtDialogBinding::SetUpWindow() {
    const DialogTemplate& dialogTemplate = m_model.Template();
    const unsigned styles = dialogTemplate.styles;
    Qt::WindowFlags flags = (styles & kAppWindow) != 0 ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if ((styles & kSystemMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint;
    }
    if ((styles & kMinimizeBox) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    setWindowFlags(flags);
    setWindowTitle(ToDisplay(dialogTemplate.caption));
    setWindowIcon(ProgramIcon());
    if ((styles & kResizable) != 0) {
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        setMinimumSize(m_units.ClientSize(dialogTemplate));
        ShowModelSize();
    } else {
        setFixedSize(m_units.ClientSize(dialogTemplate));
    }
    setAcceptDrops((styles & kAcceptFiles) != 0);
}

void QtDialogBinding::ResizeToUnits(DialogUnitsSize size) {
    resize(m_units.ClientSize(size));
}

// Controls follow the window's right and bottom edges as their styles say.
void QtDialogBinding::LayOutToWindowSize() {
    const QSize grown = size() - m_units.ClientSize(m_model.Template());
    for (const Row& row : m_rows) {
        const EdgeShift shift = FollowWindowEdges(*row.control, grown.width(), grown.height());
        const QRect place = row.base.adjusted(shift.left, shift.top, shift.right, shift.bottom);
        if (place != row.widget->geometry()) {
            row.widget->setGeometry(place);
        }
    }
}

// The user's size is the model's, in dialog units, kept for the next time.
void QtDialogBinding::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if ((m_model.Template().styles & kResizable) == 0) {
        return;
    }
    LayOutToWindowSize();
    UserResized(m_units.ToUnits(size()));
}

// Queued, so what waits for the window to show runs in its own loop, once it has shown.
void QtDialogBinding::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QMetaObject::invokeMethod(
        this, [this] { OnShown(); }, Qt::QueuedConnection);
}

QWidget* QtDialogBinding::MakeWidget(Row& row) {
    const ControlTemplate& control = *row.control;
    QWidget* widget = nullptr;
    QRect rect = m_units.ToPixels(control.x, control.y, control.w, control.h);
    switch (control.kind) {
        case ControlKind::Edit:
            widget = MakeEdit(control);
            break;
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::AutoRadio:
        case ControlKind::AutoCheckBox:
            widget = MakeButton(control);
            break;
        case ControlKind::GroupBox:
            widget = new ControlGroupBox(CaptionOf(control), this);
            break;
        case ControlKind::Static: {
            auto* label = new QLabel(CaptionOf(control), this);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(control.h > kOneLine);
            label->setAlignment((HasStyle(control, kCentred) ? Qt::AlignHCenter : Qt::AlignLeft) |
                                Qt::AlignTop);
            if (HasStyle(control, kSunken) || HasStyle(control, kStaticEdge)) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            }
            widget = label;
            break;
        }
        case ControlKind::StaticIcon: {
            auto* label = new QLabel(this);
            label->setPixmap(ProgramPixmap());
            // An icon static takes the icon's size, whatever the template says.
            rect.setSize(QSize(kIconSize, kIconSize));
            widget = label;
            break;
        }
        case ControlKind::ListBox:
            widget = HasStyle(control, kReport) ? MakeReportView(this, m_model.Entries(control.id),
                                                                 control.caption, row.report)
                                                : MakeList(row);
            break;
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(this);
            bar->setTextVisible(false);
            widget = bar;
            break;
        }
        case ControlKind::UpDown:
            widget = MakeUpDown(control);
            break;
    }
    widget->setGeometry(rect);
    if (control.kind == ControlKind::Static) {
        GrowToText(static_cast<QLabel*>(widget), control,
                   m_units.ClientSize(m_model.Template()).width());
    }
    if (HasStyle(control, kDisabled)) {
        widget->setEnabled(false);
    }
    return widget;
}

QWidget* QtDialogBinding::MakeEdit(const ControlTemplate& control) {
    const int id = control.id;
    const bool stepped =
        std::any_of(m_model.Template().controls.begin(), m_model.Template().controls.end(),
                    [&](const ControlTemplate& upDown) {
                        return upDown.kind == ControlKind::UpDown && HasStyle(upDown, kArrowKeys) &&
                               m_model.BuddyOf(upDown.id) == id;
                    });
    auto* edit = stepped ? new ControlSpinEdit(this) : new QLineEdit(this);
    edit->setReadOnly(HasStyle(control, kReadOnly));
    // A file dropped on an edit is a file dropped on the window, not text.
    edit->setAcceptDrops(false);
    edit->setFocusPolicy(FocusPolicyOf(control));
    edit->installEventFilter(this);
    // Every change of the text is the user's, whoever makes it (typing, an input method,
    // assistive technology setting the text): the binding's own are made with signals
    // blocked.
    connect(edit, &QLineEdit::textChanged, this,
            [this, id](const QString& typed) { OnTyped(id, typed); });
    return edit;
}

QWidget* QtDialogBinding::MakeButton(const ControlTemplate& control) {
    const int id = control.id;
    const bool pushLike = HasStyle(control, kPushLike);
    const bool toggles =
        control.kind == ControlKind::AutoRadio || control.kind == ControlKind::AutoCheckBox;
    QAbstractButton* button = nullptr;
    if (!toggles || pushLike) {
        auto* push = new ControlPushButton(CaptionOf(control), this);
        // Enter belongs to the dialog, which presses the focused button itself.
        push->setAutoDefault(false);
        push->setDefault(control.kind == ControlKind::DefaultPushButton);
        push->setCheckable(toggles);
        button = push;
    } else if (control.kind == ControlKind::AutoRadio) {
        auto* radio = new ControlRadioButton(CaptionOf(control), this);
        radio->setAutoExclusive(false);  // the model unchecks the group
        button = radio;
    } else {
        auto* check = new ControlCheckBox(CaptionOf(control), this);
        if (HasStyle(control, kTextLeft)) {
            check->setLayoutDirection(Qt::RightToLeft);
        }
        button = check;
    }
    button->setFocusPolicy(FocusPolicyOf(control));
    button->installEventFilter(this);
    connect(button, &QAbstractButton::clicked, this, [this, id] {
        Forward([&] { m_dialog.ClickButton(id); });
        const std::size_t row = RowOfId(id);
        if (row != kNoRow) {
            ApplyCheck(m_rows[row]);
        }
    });
    return button;
}

QWidget* QtDialogBinding::MakeList(Row& row) {
    const ControlTemplate& control = *row.control;
    const int id = control.id;
    auto* view = new ControlListView(this);
    row.entries = new EntryListModel(m_model.Entries(id), m_font, view);
    view->setModel(row.entries);
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTextElideMode(Qt::ElideNone);
    view->setWordWrap(false);
    view->setVerticalScrollBarPolicy(HasStyle(control, kVScroll) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(HasStyle(control, kHScroll) ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
    // Drops reach the window, which hands them to the dialog.
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->setAcceptDrops(false);
    view->viewport()->setAcceptDrops(false);
    view->setFocusPolicy(FocusPolicyOf(control));
    view->installEventFilter(this);
    // Only a double-click opens an entry; Enter in the list is the dialog's Enter.
    connect(view, &QListView::doubleClicked, this,
            [this, id](const QModelIndex& index) { OpenEntry(id, index.row()); });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, id] { OnListSelection(id); });
    return view;
}

QWidget* QtDialogBinding::MakeUpDown(const ControlTemplate& control) {
    const int id = control.id;
    auto* upDown = new UpDownWidget(this);
    connect(upDown, &UpDownWidget::Stepped, this, [this, id](int delta) { StepUpDown(id, delta); });
    const int buddy = m_model.BuddyOf(id);
    if (buddy != -1 && HasStyle(control, kArrowKeys)) {
        m_upDownOfBuddy.emplace(buddy, id);
    }
    return upDown;
}

// An up-down aligned right sits on its buddy's right edge, and the buddy gives up the
// up-down's width.
void QtDialogBinding::AttachUpDowns() {
    for (const Row& row : m_rows) {
        const ControlTemplate& control = *row.control;
        if (control.kind != ControlKind::UpDown || !HasStyle(control, kAlignRight)) {
            continue;
        }
        QWidget* buddy = ControlWidget(m_model.BuddyOf(control.id));
        if (buddy == nullptr) {
            continue;
        }
        const QRect edit = buddy->geometry();
        const int width = std::min(row.widget->width(), edit.width() / 2);
        buddy->setGeometry(edit.adjusted(0, 0, -width, 0));
        row.widget->setGeometry(edit.right() - width + 1, edit.y(), width, edit.height());
    }
}

// Assistive technology names a control after what labels it on screen; a static label
// becomes its buddy, so the relation shows too.
void QtDialogBinding::NameFromLabels() {
    for (const ControlLabel& label : m_model.Template().labels) {
        QWidget* labelled = ControlWidget(label.control);
        if (labelled == nullptr || label.labelRow >= m_rows.size()) {
            continue;
        }
        const Row& by = m_rows[label.labelRow];
        // A static says what it shows by its own text (a date); its label says what that
        // is. Any other control is called what its label says.
        const QString name = NameFromLabel(CaptionOf(*by.control));
        if (m_model.KindOf(label.control) == ControlKind::Static) {
            labelled->setAccessibleDescription(name);
        } else {
            labelled->setAccessibleName(name);
        }
        auto* static_ = qobject_cast<QLabel*>(by.widget);
        if (static_ != nullptr && static_->buddy() == nullptr) {
            static_->setBuddy(labelled);
        }
    }
    for (const ControlName& named : m_model.Template().names) {
        if (QWidget* widget = ControlWidget(named.control)) {
            widget->setAccessibleName(ToDisplay(named.name));
        }
    }
}

// Tab reaches a radio group once, on its checked button (the first when none is).
void QtDialogBinding::ShowGroupStop(int id) {
    const std::vector<int> members = m_model.RadioGroup(id);
    if (members.empty()) {
        return;
    }
    const auto checked = std::find_if(members.begin(), members.end(),
                                      [this](int member) { return m_model.Check(member) == 1; });
    const int stop = checked == members.end() ? members.front() : *checked;
    for (const int member : members) {
        ControlWidget(member)->setFocusPolicy(member == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void QtDialogBinding::SetUpTabOrder() {
    QWidget* previous = nullptr;
    for (const Row& row : m_rows) {
        if (!TakesFocus(*row.control)) {
            continue;
        }
        if (previous == nullptr) {
            row.widget->setFocus();  // the first tab stop has the focus when the window opens
        } else {
            setTabOrder(previous, row.widget);
        }
        previous = row.widget;
    }
}

bool QtDialogBinding::ScheduleSync() {
    QTimer::singleShot(0, this, [this] { SyncNow(); });
    return true;
}

void QtDialogBinding::ApplyControl(std::size_t row, unsigned what) {
    Apply(m_rows[row], what);
}

void QtDialogBinding::Apply(Row& row, unsigned what) {
    const int id = row.control->id;
    if (id == -1) {
        return;  // nobody addresses it, so it never changes
    }
    if (HasChange(what, Change::Text)) {
        ApplyText(row);
    }
    if (HasChange(what, Change::Enabled)) {
        row.widget->setEnabled(m_model.IsEnabled(id));
    }
    if (HasChange(what, Change::Check)) {
        ApplyCheck(row);
    }
    if (HasChange(what, Change::Entries) && row.entries != nullptr) {
        row.entries->Reload();
    }
    if (HasChange(what, Change::Entries) && row.report != nullptr) {
        row.report->Reload();
    }
    if (HasChange(what, Change::Entries) || HasChange(what, Change::Selection)) {
        ApplySelection(row);
    }
    if (HasChange(what, Change::Progress)) {
        ApplyProgress(row);
    }
    if (HasChange(what, Change::Focus)) {
        ApplyFocus(row);
    }
    // Up-down positions show in the buddy's text; input limits are the model's to keep.
}

void QtDialogBinding::ApplyText(const Row& row) {
    const QString shown = ToDisplay(m_model.Text(row.control->id));
    switch (row.control->kind) {
        case ControlKind::Edit: {
            auto* edit = static_cast<QLineEdit*>(row.widget);
            const QString current = edit->text();
            if (current == shown) {
                return;  // leaves the cursor and the selection alone
            }
            const QSignalBlocker blocker(edit);
            const qsizetype cursor = edit->cursorPosition();
            edit->setText(shown);
            // The focused edit keeps its cursor where the user had it; others show their
            // start, as Windows edits do after their text is set.
            const qsizetype kept = cursor - (current.size() - shown.size());
            edit->setCursorPosition(
                edit->hasFocus() ? static_cast<int>(std::clamp<qsizetype>(kept, 0, shown.size()))
                                 : 0);
            return;
        }
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::AutoRadio:
        case ControlKind::AutoCheckBox:
            static_cast<QAbstractButton*>(row.widget)->setText(shown);
            return;
        case ControlKind::GroupBox:
            static_cast<QGroupBox*>(row.widget)->setTitle(shown);
            return;
        case ControlKind::Static: {
            auto* label = static_cast<QLabel*>(row.widget);
            label->setText(shown);
            GrowToText(label, *row.control, m_units.ClientSize(m_model.Template()).width());
            // A static's text is its name: the count and the status line are read out
            // when they change.
            QAccessibleEvent changed(label, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
            return;
        }
        case ControlKind::StaticIcon:
        case ControlKind::ListBox:
        case ControlKind::ProgressBar:
        case ControlKind::UpDown:
            return;
    }
}

void QtDialogBinding::ApplyCheck(const Row& row) {
    auto* button = qobject_cast<QAbstractButton*>(row.widget);
    if (button == nullptr || !button->isCheckable()) {
        return;
    }
    const QSignalBlocker blocker(button);
    button->setChecked(m_model.Check(row.control->id) == 1);
    ShowGroupStop(row.control->id);
}

void QtDialogBinding::ApplySelection(const Row& row) {
    if (row.entries == nullptr) {
        return;
    }
    auto* view = static_cast<QListView*>(row.widget);
    QItemSelectionModel* selection = view->selectionModel();
    const int index = m_model.CurSel(row.control->id);
    if (index >= 0 && index < row.entries->rowCount()) {
        const QModelIndex item = row.entries->index(index);
        selection->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(item);
    } else {
        selection->clear();
    }
}

void QtDialogBinding::ApplyProgress(const Row& row) {
    auto* bar = qobject_cast<QProgressBar*>(row.widget);
    if (bar == nullptr) {
        return;
    }
    const int id = row.control->id;
    const int lower = m_model.ProgressLower(id);
    // An empty range shows an empty bar, not Qt's busy indicator.
    const int upper = std::max(m_model.ProgressUpper(id), lower + 1);
    bar->setRange(lower, upper);
    bar->setValue(std::clamp(m_model.ProgressPos(id), lower, upper));
}

// A control the model gives the focus back to takes it once it can; while it is disabled
// Qt shows the focus on another control.
void QtDialogBinding::ApplyFocus(const Row& row) {
    if (m_model.Focus() == row.control->id && row.widget->isEnabled() && !row.widget->hasFocus()) {
        row.widget->setFocus(Qt::OtherFocusReason);
    }
}

// The user moves the focus (Tab, a click); the moves Qt makes itself while the binding
// disables a control, or while a command runs, are not the user's.
void QtDialogBinding::OnFocusMoved(QWidget* now) {
    if (now == nullptr || Syncing() || Acting() || now->window() != this) {
        return;
    }
    m_dialog.MoveFocus(ControlIdOf(now));
}

void QtDialogBinding::OnTyped(int id, const QString& typed) {
    if (Syncing()) {
        return;
    }
    auto* edit = static_cast<QLineEdit*>(ControlWidget(id));
    const std::string text = SpliceTyped(m_model.Text(id), typed);
    const qsizetype cursor = edit->cursorPosition();
    Forward([&] { m_dialog.TypeText(id, text); });
    // A refused edit leaves the model as it was; the widget shows the model again.
    const QString shown = ToDisplay(m_model.Text(id));
    if (edit->text() != shown) {
        const QSignalBlocker blocker(edit);
        const qsizetype kept = cursor - (typed.size() - shown.size());
        edit->setText(shown);
        edit->setCursorPosition(static_cast<int>(std::clamp<qsizetype>(kept, 0, shown.size())));
    }
}

void QtDialogBinding::OnListSelection(int id) {
    if (Syncing()) {
        return;
    }
    const auto* view = static_cast<const QListView*>(ControlWidget(id));
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    const int index = selected.isEmpty() ? -1 : selected.front().row();
    if (index != m_model.CurSel(id)) {
        m_model.SetCurSel(id, index);
    }
}

int QtDialogBinding::ControlIdOf(const QObject* object) const {
    for (const QObject* o = object; o != nullptr && o != this; o = o->parent()) {
        const auto it = m_idOfWidget.find(o);
        if (it != m_idOfWidget.end()) {
            return it->second;
        }
    }
    return kWindowSource;
}

// The dialog's keys for the focused control, and its window's keys, come first: before
// the control's own (an edit's redo takes Ctrl+Shift+Z, a list's keys take Backspace) and
// before Enter, which Ctrl+Enter would otherwise be. Qt asks the focused control whether
// it overrides a shortcut; the dialog's keys are overridden for it and then come here as
// a key press, so one path runs them whatever has the focus.
bool QtDialogBinding::HandleCommandKeys(QObject* watched, QKeyEvent& key) {
    const int id = ControlIdOf(watched);
    const std::string keys = KeysOfEvent(key);
    if (keys.empty() || m_dialog.KeyCommand(id, keys) == 0) {
        return false;
    }
    if (key.type() == QEvent::ShortcutOverride) {
        key.accept();
        return true;
    }
    Forward([&] { m_dialog.PressKeys(id, keys); });
    return true;
}

bool QtDialogBinding::HandleKey(QObject* watched, const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const int focusId = ControlIdOf(watched);
            Forward([&] { m_dialog.PressEnter(focusId); });
            return true;
        }
        case Qt::Key_Escape:
            Forward([&] { m_dialog.PressEscape(); });
            return true;
        case Qt::Key_F1:
            Forward([&] { m_dialog.PressHelp(); });
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return HandleArrow(watched, key.key());
        default:
            return false;
    }
}

// Up and down step an up-down through its buddy; every arrow moves within a radio group.
bool QtDialogBinding::HandleArrow(QObject* watched, int key) {
    const int id = ControlIdOf(watched);
    const auto upDown = m_upDownOfBuddy.find(id);
    if (upDown != m_upDownOfBuddy.end() && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const int delta = key == Qt::Key_Up ? 1 : -1;
        Forward([&] { m_model.UpDownStep(upDown->second, delta); });
        return true;
    }
    if (!m_model.RadioGroup(id).empty()) {
        MoveInGroup(id, key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1);
        return true;
    }
    return false;
}

// The focus moves to the next enabled button of the group, around its end, and clicks
// it: moving selects, as with automatic radio buttons.
void QtDialogBinding::MoveInGroup(int id, int step) {
    const std::vector<int> members = m_model.RadioGroup(id);
    const auto size = static_cast<int>(members.size());
    const auto at =
        static_cast<int>(std::find(members.begin(), members.end(), id) - members.begin());
    for (int k = 1; k < size; ++k) {
        const int next = members[static_cast<std::size_t>(((at + step * k) % size + size) % size)];
        if (!m_model.IsEnabled(next)) {
            continue;
        }
        ControlWidget(next)->setFocus(Qt::OtherFocusReason);
        Forward([&] { m_dialog.ClickButton(next); });
        return;
    }
}

bool QtDialogBinding::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (key && HandleCommandKeys(watched, *static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (event->type() == QEvent::KeyPress && HandleKey(watched, *static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void QtDialogBinding::keyPressEvent(QKeyEvent* event) {
    if (HandleKey(this, *event)) {
        event->accept();
        return;
    }
    // Not QDialog's handler: its Enter and Esc would end the window behind the dialog.
    QWidget::keyPressEvent(event);
}

void QtDialogBinding::closeEvent(QCloseEvent* event) {
    if (!m_dialog.IsOpen()) {
        event->accept();
        return;
    }
    event->ignore();
    // A long command lets the window repaint through the event loop; the close box waits
    // until it is over.
    if (Acting()) {
        return;
    }
    Forward([&] { m_dialog.CloseBox(); });
}

bool QtDialogBinding::AcceptsDrops(const QDropEvent& event) const {
    return (m_model.Template().styles & kAcceptFiles) != 0 && !Acting() &&
           event.mimeData() != nullptr && event.mimeData()->hasUrls();
}

void QtDialogBinding::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void QtDialogBinding::dragMoveEvent(QDragMoveEvent* event) {
    if (AcceptsDrops(*event)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void QtDialogBinding::dropEvent(QDropEvent* event) {
    if (!AcceptsDrops(*event)) {
        event->ignore();
        return;
    }
    // The path's own bytes: the encoded form keeps bytes that are not UTF-8 as %XX,
    // where toLocalFile would turn them into U+FFFD.
    std::vector<std::string> paths;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QByteArray raw =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        paths.emplace_back(raw.constData(), static_cast<std::size_t>(raw.size()));
    }
    if (paths.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Forward([&] { m_dialog.DropFiles(std::move(paths)); });
}

}  // namespace morvane
