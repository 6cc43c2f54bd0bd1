// The browse dialog's file list writes sizes, dates and the folder type in Japanese,
// whatever the desktop's locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileSystemModel>
#include <QRegularExpression>

#include "FileListJapanese.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

TEST(FileListJapanese, SizesDatesAndFoldersReadInJapanese) {
    TempDir dir;
    dir.MakeFile("empty.txt");
    dir.MakeFolder("sub");
    QFileSystemModel files;
    FileListJapanese list;
    list.setSourceModel(&files);
    const QModelIndex root =
        list.mapFromSource(files.setRootPath(QString::fromStdString(dir.Path())));
    // The file model reads the folder in a thread of its own.
    const QDeadlineTimer deadline(10000);
    while (list.rowCount(root) < 2 && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(list.rowCount(root), 2);
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (int row = 0; row < 2; ++row) {
        const QString name = list.index(row, 0, root).data().toString();
        SCOPED_TRACE(name.toStdString());
        const QString size = list.index(row, 1, root).data().toString();
        const QString type = list.index(row, 2, root).data().toString();
        const QString modified = list.index(row, 3, root).data().toString();
        if (name == QStringLiteral("sub")) {
            EXPECT_EQ(size, QString());
            EXPECT_EQ(type, QStringLiteral("フォルダー"));
        } else {
            EXPECT_EQ(size, QStringLiteral("0 バイト"));
        }
        EXPECT_FALSE(modified.isEmpty());
        EXPECT_FALSE(modified.contains(latin)) << modified.toStdString();
    }
}

}  // namespace
}  // namespace morvane::test
