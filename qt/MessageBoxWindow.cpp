/*
 * Builds a message box whose buttons, icon and ways of closing depend on its kind, and turns the
 * clicked button into an answer. The constructor keeps the yes button so that Answer can compare
 * against it after the box has closed. For a box that must be answered, the key and close handlers
 * block the ways out that bypass the buttons.
 */
#include "MessageBoxWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace morvane {
namespace {

QMessageBox::Icon IconOf(BoxKind kind) {
    switch (kind) {
        case BoxKind::Information:
            return QMessageBox::NoIcon;
        case BoxKind::Warning:
            return QMessageBox::Warning;
        case BoxKind::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(const QString& caption, const QString& text, BoxKind kind,
                                   QWidget* parent)
    : QMessageBox(parent), m_kind(kind) {
    setWindowTitle(caption);
    setText(text);
    // Markup in the text, such as a name with angle brackets, is shown literally.
    setTextFormat(Qt::PlainText);
    setIcon(IconOf(kind));
    switch (kind) {
        case BoxKind::Information:
        case BoxKind::Warning:
            setDefaultButton(addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
            break;
        case BoxKind::Question:
            m_yes = addButton(QStringLiteral("はい"), QMessageBox::YesRole);
            setDefaultButton(static_cast<QPushButton*>(m_yes));
            addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
            // No close box to offer: the window manager is asked to show none.
            setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
            break;
    }
}

BoxAnswer MessageBoxWindow::Answer() const {
    // Such a box reports Ok however it was closed.
    if (!MustBeAnswered()) {
        return BoxAnswer::Ok;
    }
    // Anything but the yes button counts as No, including no click at all.
    return clickedButton() == m_yes ? BoxAnswer::Yes : BoxAnswer::No;
}

void MessageBoxWindow::keyPressEvent(QKeyEvent* event) {
    // Swallowed here, since QMessageBox would otherwise treat Escape as a way to close.
    if (MustBeAnswered() && event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void MessageBoxWindow::closeEvent(QCloseEvent* event) {
    // Once a button has been clicked, the close goes through.
    if (MustBeAnswered() && clickedButton() == nullptr) {
        event->ignore();
        return;
    }
    QMessageBox::closeEvent(event);
}

}  // namespace morvane
