// The list box in the window: the main window lists a typed folder, the drive button
// answers Enter, and many list changes cost one view refresh.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "CRenameDlg.h"
#include "PosixFileSystem.h"
#include "PosixSystem.h"
#include "QtDialogBinding.h"
#include "qt/RecordingDialog.h"
#include "support/ScriptedWindowSystem.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

// Reads the rows through the view's own item model, in order, so the result is the text the list
// offers on screen and not what the dialog believes it holds.
QStringList Shown(const QListView& list) {
    QStringList rows;
    const QAbstractItemModel* model = list.model();
    for (int i = 0; i < model->rowCount(); ++i) {
        rows << model->index(i, 0).data().toString();
    }
    return rows;
}

// The dialog's side of the same list. When this equals what Shown returns, window and dialog model
// agree in text, order and number of rows.
QStringList Entries(const DialogModel& model) {
    QStringList rows;
    for (const std::string& entry : model.Entries(res::kCandidateList)) {
        rows << QString::fromStdString(entry);
    }
    return rows;
}

// The real file system and system are used here, so the drive list depends on the machine. The
// test therefore spells out no drives and compares against what the window showed at the start.
TEST(ListMirror, TypingAFolderListsItAndEnterOnTheDriveButtonShowsTheDrives) {
    TempDir dir;
    dir.MakeFile("b.txt");
    dir.MakeFile("a.TXT");
    dir.MakeFile("写真.jpg");
    dir.MakeFolder("sub");
    ScriptedWindowSystem windowSystem;
    PosixFileSystem fileSystem;
    PosixSystem system;
    CRenameDlg dlg(windowSystem, fileSystem, system);
    dlg.Initialize();
    QtDialogBinding window(dlg);
    window.show();
    auto* list = qobject_cast<QListView*>(window.ControlWidget(res::kCandidateList));
    ASSERT_NE(list, nullptr);
    // This is the baseline for the last step. It must not be empty, or the later comparison with
    // it would also pass for a list that shows nothing.
    const QStringList drives = Shown(*list);
    EXPECT_EQ(drives, Entries(dlg.Model()));
    ASSERT_FALSE(drives.isEmpty());

    auto* folder = qobject_cast<QLineEdit*>(window.ControlWidget(res::kFolderEdit));
    folder->setFocus();
    // The path arrives one key press per character, as from a user. The events are processed
    // afterwards because the view is refreshed from the event loop, not inside the change itself.
    QTest::keyClicks(folder, QString::fromStdString(dir.Path()));
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.Model().Text(res::kFolderEdit), dir.Path());
    const QStringList listed = Shown(*list);
    EXPECT_EQ(listed, Entries(dlg.Model()));
    for (const char* name : {"a.TXT", "b.txt", "写真.jpg"}) {
        EXPECT_TRUE(listed.contains(QString::fromUtf8(name))) << name;
    }
    // Counts the rows that contain the folder's name instead of looking for an exact row, so the
    // entry may carry more text than the bare name.
    EXPECT_TRUE(listed.filter(QStringLiteral("sub")).size() == 1);
    EXPECT_EQ(qobject_cast<QLabel*>(window.ControlWidget(res::kCountLabel))->text().toStdString(),
              dlg.Model().Text(res::kCountLabel));

    QWidget* drivesButton = window.ControlWidget(res::kDrivesButton);
    drivesButton->setFocus();
    // Enter has to act on the focused button. The visibility check below makes sure that the key
    // did not close the window instead.
    QTest::keyClick(drivesButton, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(*list), drives);
    EXPECT_TRUE(window.isVisible());
}

TEST(ListMirror, ManyChangesInOneCommandRefreshTheViewOnce) {
    ScriptedWindowSystem windowSystem;
    RecordingDialog dialog(windowSystem);
    dialog.Initialize();
    QtDialogBinding window(dialog);
    auto* list = qobject_cast<QListView*>(window.ControlWidget(res::kCandidateList));
    // The spy is attached after the binding is built, so resets during construction are not
    // counted.
    QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);

    DialogModel& model = dialog.Model();
    model.ResetContent(res::kCandidateList);
    for (int i = 0; i < 5000; ++i) {
        model.AddSorted(res::kCandidateList, "file" + std::to_string(i) + ".txt");
    }
    model.Delete(res::kCandidateList, 0);
    model.SetCurSel(res::kCandidateList, 10);
    EXPECT_EQ(resets.count(), 0) << "nothing is shown before the command returns";
    QCoreApplication::processEvents();

    EXPECT_EQ(resets.count(), 1);
    // 5000 entries added and one deleted leave 4999. Row 10 was selected after the deletion, so
    // its index needs no shifting.
    EXPECT_EQ(list->model()->rowCount(), 4999);
    EXPECT_EQ(Shown(*list), Entries(model));
    EXPECT_EQ(list->selectionModel()->currentIndex().row(), 10);
}

TEST(ListMirror, SelectingInTheViewSetsTheModelsSelectionWithoutAnEvent) {
    ScriptedWindowSystem windowSystem;
    RecordingDialog dialog(windowSystem);
    dialog.Initialize();
    QtDialogBinding window(dialog);
    window.show();
    dialog.Model().ReplaceEntries(res::kCandidateList, {"a", "b", "c"});
    window.SyncNow();
    auto* list = qobject_cast<QListView*>(window.ControlWidget(res::kCandidateList));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog.Model().CurSel(res::kCandidateList), list->currentIndex().row());
    // Only a lower bound is fixed. With no current row, two Down presses may end on row 1;
    // starting from row 0 they end on row 2.
    EXPECT_GE(dialog.Model().CurSel(res::kCandidateList), 1);
    EXPECT_TRUE(dialog.log.empty());
}

}  // namespace
}  // namespace morvane::test
