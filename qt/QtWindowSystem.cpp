#include "QtWindowSystem.h"

#include <QFile>
#include <QFileDialog>
#include <QString>

#include "Dialog.h"
#include "DisplayText.h"
#include "FileListJapanese.h"
#include "MessageBoxWindow.h"
#include "QtCommandInput.h"
#include "QtDialogBinding.h"

namespace morvane {
namespace {

// The wildcard mask as Qt's name filter reads it: Windows' "*.*" matches every name,
// Qt's only names with a dot.
QString QtMask(const std::string& mask) {
    return mask == "*.*" ? QStringLiteral("*") : ToDisplay(mask);
}

}  // namespace

BoxAnswer QtWindowSystem::MessageBox(const std::string& caption, const std::string& text,
                                     BoxKind kind) {
    // The status line a command has just set is shown while the box waits.
    SyncAll();
    QtDialogBinding* owner = ActiveBinding();
    MessageBoxWindow box(ToDisplay(caption), ToDisplay(text), kind,
                         owner != nullptr && owner->isVisible() ? owner : nullptr);
    QtCommandInput().BeforeModalWindow();
    box.exec();
    return box.Answer();
}

std::optional<std::string> QtWindowSystem::OpenFileDialog(const FileOpenRequest& request) {
    SyncAll();
    QFileDialog dialog(nullptr, ToDisplay(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Owned by the dialog.
    dialog.setProxyModel(new FileListJapanese(&dialog));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The name is shown as given; the mask in brackets is what Qt filters with.
    dialog.setNameFilter(ToDisplay(request.filterName) + QStringLiteral(" (") +
                         QtMask(request.filterMask) + QStringLiteral(")"));
    if (!request.startFolder.empty()) {
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(request.startFolder)));
    }
    QtCommandInput().BeforeModalWindow();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

int QtWindowSystem::RunModal(Dialog& dialog) {
    const bool ownWindow = (dialog.Model().Template().styles & kAppWindow) != 0;
    QtDialogBinding binding(dialog, ownWindow ? nullptr : ActiveBinding());
    const RunningDialogs::Running running(Dialogs(), binding);

    dialog.Initialize();
    binding.SyncNow();
    if (dialog.IsOpen()) {
        QtCommandInput().BeforeModalWindow();
        binding.exec();
    }
    return dialog.EndCode();
}

void QtWindowSystem::RepaintNow() {
    if (Dialogs().RepaintDue()) {
        SyncAll();
        QtCommandInput().Repaint();
    }
}

QtDialogBinding* QtWindowSystem::ActiveBinding() const {
    return static_cast<QtDialogBinding*>(Dialogs().Innermost());
}

}  // namespace morvane
