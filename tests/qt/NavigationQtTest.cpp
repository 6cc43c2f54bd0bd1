// Navigation in the real window: a file dropped on it and a file chosen in the browse
// dialog set the folder and extension fields the user sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "CRenameDlg.h"
#include "QtDialogBinding.h"
#include "QtWindowSystem.h"
#include "qt/WhenShown.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

// The main window on the real file system, its settings file in a folder of its own.
class NavigationQt : public ::testing::Test {
  protected:
    // Set in the constructor so that the path is in place before Open creates and initializes the
    // dialog.
    NavigationQt() { system.programPath = program / "morvane"; }

    // Reads the widget, not the dialog model. An id that is not a line edit records a failure and
    // gives an empty string; a fatal assertion cannot be used in a function that returns a value.
    std::string FieldShown(int id) const {
        const auto* edit = qobject_cast<QLineEdit*>(window->ControlWidget(id));
        EXPECT_NE(edit, nullptr);
        return edit != nullptr ? edit->text().toStdString() : std::string();
    }
    // Each test passes the window system it needs. Until this has run, dlg and window are null.
    void Open(IWindowSystem& windowSystem) {
        dlg = std::make_unique<CRenameDlg>(windowSystem, fileSystem, system);
        dlg->Initialize();
        window = std::make_unique<QtDialogBinding>(*dlg);
        window->show();
    }

    TempDir work;
    TempDir program;
    TestFileSystem fileSystem;
    TestSystem system;
    // Members are destroyed in reverse order, so the window goes before the dialog it was built
    // on, and the dialog before the file system and system it was given.
    std::unique_ptr<CRenameDlg> dlg;
    std::unique_ptr<QtDialogBinding> window;
};

TEST_F(NavigationQt, AFileDroppedOnTheWindowSetsItsFolderAndExtension) {
    const std::string name = "caf\xe9 1.txt";  // not valid UTF-8
    const std::string path = work.MakeFile(name);
    work.MakeFile("other.log");
    ScriptedWindowSystem windowSystem;
    Open(windowSystem);

    QMimeData data;
    // The URL is built from the raw bytes: 0xE9 becomes %E9 and the space %20, while the slashes
    // stay. Passing the path through a QString would lose the invalid byte.
    data.setUrls(
        {QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"))});
    const QPoint at = window->ControlWidget(res::kCandidateList)->geometry().center();
    // A drop is preceded by a drag enter, and the window has to accept that one first.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    QCoreApplication::processEvents();

    EXPECT_EQ(dlg->Model().Text(res::kFolderEdit), work.Path());
    EXPECT_EQ(dlg->Model().Text(res::kExtensionEdit), "txt");
    // The name must come back byte for byte. other.log is absent because the extension field now
    // says txt.
    EXPECT_EQ(dlg->Model().Entries(res::kCandidateList), std::vector<std::string>{name});
    EXPECT_EQ(FieldShown(res::kFolderEdit), work.Path());
    EXPECT_EQ(FieldShown(res::kExtensionEdit), "txt");
}

TEST_F(NavigationQt, TheBrowseDialogOpensWithItsTitleAndItsChoiceIsAdopted) {
    const std::string chosen = work.MakeFile("sub/写真.jpeg");
    work.MakeFile("sub/other.png");
    QtWindowSystem windowSystem;
    Open(windowSystem);
    dlg->Model().SetText(res::kFolderEdit, work / "sub");

    QString title;
    QString directory;
    // Registered before the click, because nothing after the click answers the dialog.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        dialog->selectFile(QString::fromStdString(chosen));
        // QFileDialog makes accept protected, so it is called through QDialog; being virtual, it
        // still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    });
    auto* browse = qobject_cast<QPushButton*>(window->ControlWidget(res::kBrowseButton));
    ASSERT_NE(browse, nullptr);
    QTest::mouseClick(browse, Qt::LeftButton);
    QCoreApplication::processEvents();

    EXPECT_EQ(title, QStringLiteral("変更元のフォルダの指定"));
    EXPECT_EQ(directory.toStdString(), work / "sub");
    EXPECT_EQ(FieldShown(res::kFolderEdit), work / "sub");
    EXPECT_EQ(FieldShown(res::kExtensionEdit), "jpeg");
    // The adopted extension is that of the chosen file, which leaves other.png out of the list.
    EXPECT_EQ(dlg->Model().Entries(res::kCandidateList), std::vector<std::string>{"写真.jpeg"});
}

}  // namespace
}  // namespace morvane::test
