#include "QtWindowSystem.h"

#include <QFile>
#include <QFileDialog>
#include <QString>

#include "Dialog.h"
#include "DisplayText.h"
#include "FileListJapanese.h"
#include "InputDuringCommand.h"
#include "MessageBoxWindow.h"
#include "QtDialogBinding.h"

namespace morvane {
namespace {

constexpr qint64 kRepaintIntervalMs = 33;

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
    DropInputBeforeModalWindow();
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
    DropInputBeforeModalWindow();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

void QtWindowSystem::OpenHelp(const std::string& helpFile, int context) {
    if (m_helpViewer) {
        m_helpViewer(helpFile, context);
    }
}

int QtWindowSystem::RunModal(Dialog& dialog) {
    const bool ownWindow = (dialog.Model().Template().styles & kAppWindow) != 0;
    QtDialogBinding binding(dialog, ownWindow ? nullptr : ActiveBinding());
    m_bindings.push_back(&binding);
    struct Unregister {
        std::vector<QtDialogBinding*>& bindings;
        ~Unregister() { bindings.pop_back(); }
    } unregister{m_bindings};

    dialog.Initialize();
    binding.SyncNow();
    if (dialog.IsOpen()) {
        DropInputBeforeModalWindow();
        binding.exec();
    }
    return dialog.EndCode();
}

void QtWindowSystem::RepaintNow() {
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < kRepaintIntervalMs) {
        return;
    }
    m_sinceRepaint.start();
    SyncAll();
    RepaintDroppingInput();
}

QtDialogBinding* QtWindowSystem::BindingOf(const Dialog& dialog) const {
    for (QtDialogBinding* binding : m_bindings) {
        if (&binding->BoundDialog() == &dialog) {
            return binding;
        }
    }
    return nullptr;
}

void QtWindowSystem::SetTimer(Dialog& dialog, int id, int milliseconds) {
    if (QtDialogBinding* binding = BindingOf(dialog)) {
        binding->StartTimer(id, milliseconds);
    }
}

void QtWindowSystem::KillTimer(Dialog& dialog, int id) {
    if (QtDialogBinding* binding = BindingOf(dialog)) {
        binding->StopTimer(id);
    }
}

QtDialogBinding* QtWindowSystem::ActiveBinding() const {
    return m_bindings.empty() ? nullptr : m_bindings.back();
}

void QtWindowSystem::SyncAll() {
    for (QtDialogBinding* binding : m_bindings) {
        binding->SyncNow();
    }
}

}  // namespace morvane
