// Acting on a modal window from a test: the test's call blocks while the window is open,
// so the act is queued to run once a visible top-level window of the wanted type shows.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace morvane::test {

template <typename Window, typename Act>
void WhenShown(Act act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act]() mutable {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<Window*>(widget);
            if (shown == nullptr || !shown->isVisible()) {
                continue;
            }
            poll->stop();
            poll->deleteLater();
            act(shown);
            return;
        }
    });
    poll->start();
}

}  // namespace morvane::test
