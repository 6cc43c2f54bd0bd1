/*
 * Watches the whole application's events for the main window's first show, then stops watching and
 * queues the opening of the path.
 */
#include "StartPath.h"

#include <QCoreApplication>
#include <QEvent>

#include "CRenameDlg.h"
#include "QtDialogBinding.h"

namespace morvane {

StartPathOpen::StartPathOpen(CRenameDlg& dialog, std::string path)
    : m_dialog(dialog), m_path(std::move(path)) {
    if (!m_path.empty()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

// Removing a filter that was never installed, or is already gone, does nothing.
StartPathOpen::~StartPathOpen() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool StartPathOpen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show) {
        return false;
    }
    const auto* window = qobject_cast<const QtDialogBinding*>(watched);
    // The filter sees other windows too, so the bound dialog's address must match.
    if (window == nullptr || &window->BoundDialog() != static_cast<Dialog*>(&m_dialog)) {
        return false;
    }
    QCoreApplication::instance()->removeEventFilter(this);
    // Queued, so the path is opened in the window's own loop, after it has shown.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The window may have closed before the queued call runs.
            if (m_dialog.IsOpen()) {
                m_dialog.OpenStartPath(m_path);
            }
        },
        Qt::QueuedConnection);
    return false;
}

}  // namespace morvane
