#include "app/StartPath.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/qt/QtDialogBinding.h"

namespace morvane {

StartPathDrop::StartPathDrop(Dialog& dialog, std::string path)
    : m_dialog(dialog), m_path(std::move(path)) {
    if (!m_path.empty()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

StartPathDrop::~StartPathDrop() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool StartPathDrop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show) {
        return false;
    }
    const auto* window = qobject_cast<const QtDialogBinding*>(watched);
    if (window == nullptr || &window->BoundDialog() != &m_dialog) {
        return false;
    }
    QCoreApplication::instance()->removeEventFilter(this);
    // Queued, so the drop runs in the window's own loop, after it has shown.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_dialog.IsOpen()) {
                m_dialog.DropFiles({m_path});
            }
        },
        Qt::QueuedConnection);
    return false;
}

}  // namespace morvane
