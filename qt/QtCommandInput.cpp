/*
 * Runs one pass over the application's pending events and throws away the user's input among them,
 * so windows can still repaint meanwhile. A filter that sits on the application object just for
 * that pass does the dropping. QtCommandInput hands the routine to the one InputDuringCommand its
 * callers share.
 */
#include "QtCommandInput.h"

#include <QCoreApplication>
#include <QEvent>

namespace morvane {
namespace {

// Mouse moves and close requests are not listed, so they still reach their windows.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

class InputDropper : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override { return IsUserInput(event->type()); }
};

void ProcessDroppingInput() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    InputDropper dropper;
    // On the application object the filter sees an event before its receiver does.
    application->installEventFilter(&dropper);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    application->removeEventFilter(&dropper);
}

}  // namespace

InputDuringCommand& QtCommandInput() {
    static InputDuringCommand input(ProcessDroppingInput);
    return input;
}

}  // namespace morvane
