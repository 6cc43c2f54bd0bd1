// A Qt plugin that a test loads into the installed program (QT_QPA_GENERIC_PLUGINS) to
// act as the user: once the main window shows it presses the help button and prints
// what opened, "window: <title>" for the help viewer or "box: <text>" for a warning,
// then ends the process at once so nothing is written on the way out.
#include <QApplication>
#include <QDialog>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPollMs = 50;
constexpr int kGiveUpMs = 30000;

void Report(const QString& line, int status) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    std::_Exit(status);
}

class HelpProbe : public QObject {
  public:
    HelpProbe() {
        auto* poll = new QTimer(this);
        QObject::connect(poll, &QTimer::timeout, this, [this] { Step(); });
        poll->start(kPollMs);
        QTimer::singleShot(kGiveUpMs, this, [] { Report("nothing opened", 1); });
    }

  private:
    void Step() {
        if (m_main == nullptr) {
            PressHelp();
        } else {
            ReportWhatOpened();
        }
    }

    void PressHelp() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible()) {
                continue;
            }
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("ヘルプ")) {
                    m_main = dialog;
                    // Queued: a warning box runs its own loop, which this poll must see.
                    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
                    return;
                }
            }
        }
    }

    void ReportWhatOpened() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget == m_main || !widget->isVisible()) {
                continue;
            }
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                Report("box: " + box->text().replace('\n', ' '), 0);
            }
            if (!widget->windowTitle().isEmpty()) {
                Report("window: " + widget->windowTitle(), 0);
            }
        }
    }

    QDialog* m_main = nullptr;
};

class HelpProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
  public:
    QObject* create(const QString&, const QString&) override { return new HelpProbe; }
};

}  // namespace

#include "HelpProbePlugin.moc"
