// The file properties dialog in Qt: its window is built from template 136, shows what
// the dialog filled in, and closes on "閉じる".
#include <gtest/gtest.h>

#include <unistd.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CFilePropertyDlg.h"
#include "PosixFileSystem.h"
#include "QtDialogBinding.h"
#include "QtWindowSystem.h"
#include "ResourceIds.h"
#include "Templates.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

using namespace res;

// Runs the file properties dialog modally in Qt and checks the window it is shown in. A callback
// queued beforehand fires inside the modal loop, copies the texts and states of the controls into
// local variables, and clicks the close button. That click ends the modal run, and the
// expectations are then checked on the copies, because the window is gone by that time. The file
// gets its size and attributes before the dialog opens, so the expected values are known.
TEST(PropertiesDialogQt, IsBuiltFromTemplate136AndClosesOnClose) {
    TempDir dir;
    const std::string path = dir.MakeFile("報告書.txt", std::string(2048, 'x'));
    PosixFileSystem fileSystem;
    // The call must report 0 here, otherwise the checks on the archive and hidden boxes would rest
    // on attributes that were not set.
    ASSERT_EQ(fileSystem.SetAttributes(path, kAttrArchive | kAttrHidden).value(), 0);
    QtWindowSystem windowSystem;
    CFilePropertyDlg dialog(windowSystem, fileSystem);
    // The path has to be set before the dialog runs, since the dialog fills its controls from the
    // file it names.
    dialog.m_szFilePath = path;

    QString caption, location, size, created, modified;
    std::vector<QString> rowTexts;
    // The values of archive, readOnly, systemEnabled and locationReadOnly start opposite to what
    // is expected, so a callback that did not read them cannot pass.
    bool archive = false, hidden = true, readOnly = true, systemEnabled = true;
    bool locationReadOnly = false;
    QTimer::singleShot(0, [&] {
        QtDialogBinding* window = windowSystem.ActiveBinding();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        caption = window->windowTitle();
        const auto rows = PropertyDialogTemplate().controls;
        // Walks the template by position, so that every control must have a widget, including
        // those that are not looked up by id.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QWidget* widget = window->RowWidget(i);
            ASSERT_NE(widget, nullptr) << i;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                rowTexts.push_back(label->text());
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                rowTexts.push_back(button->text());
            } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                rowTexts.push_back(group->title());
            }
        }
        auto* locationEdit = qobject_cast<QLineEdit*>(window->ControlWidget(kPropLocation));
        ASSERT_NE(locationEdit, nullptr);
        location = locationEdit->text();
        locationReadOnly = locationEdit->isReadOnly();
        size = qobject_cast<QLineEdit*>(window->ControlWidget(kPropSize))->text();
        created = qobject_cast<QLabel*>(window->ControlWidget(kPropCreated))->text();
        modified = qobject_cast<QLabel*>(window->ControlWidget(kPropModified))->text();
        readOnly = qobject_cast<QCheckBox*>(window->ControlWidget(kPropReadOnly))->isChecked();
        archive = qobject_cast<QCheckBox*>(window->ControlWidget(kPropArchive))->isChecked();
        hidden = qobject_cast<QCheckBox*>(window->ControlWidget(kPropHidden))->isChecked();
        systemEnabled = window->ControlWidget(kPropSystem)->isEnabled();
        auto* close = qobject_cast<QPushButton*>(window->ControlWidget(kIdOk));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
        // Ends the modal loop, so it comes last, after all values have been copied.
        QTest::mouseClick(close, Qt::LeftButton);
    });
    // The callback above runs during this call, which returns the id of the button that closed the
    // dialog.
    EXPECT_EQ(windowSystem.RunModal(dialog), kIdOk);
    EXPECT_FALSE(dialog.IsOpen());
    // After closing, the window system must no longer hold a binding for the dialog.
    EXPECT_EQ(windowSystem.ActiveBinding(), nullptr);

    EXPECT_EQ(caption, QStringLiteral("ファイルのプロパティ"));
    EXPECT_EQ(location.toStdString(), path);
    EXPECT_TRUE(locationReadOnly);
    // A file of exactly 2048 bytes is shown as 3 KB, one more than 2048 / 1024 = 2, with the exact
    // byte count beside it.
    EXPECT_EQ(size, QStringLiteral("3 KB （2048 バイト）"));
    // Both times depend on when the test runs, so the labels are compared with the dialog's model
    // instead of fixed texts.
    EXPECT_EQ(created.toStdString(), dialog.Model().Text(kPropCreated));
    EXPECT_EQ(modified.toStdString(), dialog.Model().Text(kPropModified));
    EXPECT_TRUE(modified.endsWith(QStringLiteral("秒"))) << modified.toStdString();
    EXPECT_FALSE(readOnly);
    EXPECT_TRUE(archive);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(systemEnabled);
    // Template order: the button, labels and group boxes, the two times, the boxes.
    const std::vector<QString> expectedTexts = {
        "閉じる", "場所",   "属性",         "サイズ",     "日時",         "作成日時", "更新日時",
        created,  modified, "読み取り専用", "アーカイブ", "隠しファイル", "システム",
    };
    EXPECT_EQ(rowTexts, expectedTexts);
    // Nothing changed: no question, and the file kept its attributes.
    EXPECT_EQ(fileSystem.GetAttributes(path), kAttrArchive | kAttrHidden);
}

}  // namespace
}  // namespace morvane::test
