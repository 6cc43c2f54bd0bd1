// The help viewer: opens a help file at a topic, moves between topics by its contents
// and its links, and stays usable beside a modal window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include "PosixFileSystem.h"
#include "QtHelpViewer.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

// Writes only the help file, so a test chooses whether a contents file exists by calling
// WriteContents.
class HelpViewerQt : public ::testing::Test {
  protected:
    HelpViewerQt() {
        // Text before the first #topic line belongs to no topic and must not be shown. The
        // [[3|...]] mark is a link to topic 3, which the viewer turns into the address topic:3.
        m_help = m_dir.MakeFile("MORVANE.HLP",
                                "writer's note\n"
                                "#topic 1 はじめに\n"
                                "最初のトピック。[[3|三番目へ]]\n"
                                "#topic 2 連番名変換\n"
                                "連番の説明\n"
                                "#topic 3 設定ファイル\n"
                                "Morvane.ini の説明\n");
    }
    // Call this before the viewer opens the help file. Lines ending in =n name a topic and the
    // others are headings; the leading number is the level. The file's name differs in case from
    // MORVANE.HLP, and the viewer still has to find it.
    void WriteContents() {
        m_dir.MakeFile("Morvane.cnt",
                       ":Base MORVANE.HLP\n"
                       ":Title Morvane ヘルプ\n"
                       "1 はじめに\n"
                       "2 使い方=1\n"
                       "1 機能\n"
                       "2 連番名変換=2\n"
                       "2 設定ファイル=3\n");
    }
    // Walks the whole tree, headings included, and returns the first item with that text, or null
    // if there is none.
    static QTreeWidgetItem* ItemNamed(QTreeWidget* tree, const QString& name) {
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            if ((*it)->text(0) == name) {
                return *it;
            }
        }
        return nullptr;
    }

    PosixFileSystem m_fs;
    TempDir m_dir;
    std::string m_help;
};

TEST_F(HelpViewerQt, OpensAtTheTopicAndMovesByContentsAndLinks) {
    WriteContents();
    QtHelpViewer viewer(m_fs);
    ASSERT_TRUE(viewer.Open(m_help, 1));
    EXPECT_EQ(viewer.CurrentTopic(), 1);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Morvane ヘルプ"));
    EXPECT_TRUE(viewer.TopicText()->toPlainText().contains(QStringLiteral("最初のトピック")));
    EXPECT_FALSE(viewer.TopicText()->toPlainText().contains(QStringLiteral("writer's note")));

    // Two headings, each holding its topics.
    QTreeWidget* contents = viewer.Contents();
    ASSERT_EQ(contents->topLevelItemCount(), 2);
    EXPECT_EQ(contents->topLevelItem(1)->text(0), QStringLiteral("機能"));
    EXPECT_EQ(contents->topLevelItem(1)->childCount(), 2);
    // Topic 1 is selected by its number, not its title: the contents call it 使い方, while はじめに, its
    // title in the help file, is a heading there.
    EXPECT_EQ(contents->currentItem(), ItemNamed(contents, QStringLiteral("使い方")));

    // Changing the current item from code sends the same signal as a user's selection, so the
    // viewer follows it.
    contents->setCurrentItem(ItemNamed(contents, QStringLiteral("連番名変換")));
    EXPECT_EQ(viewer.CurrentTopic(), 2);
    EXPECT_TRUE(viewer.TopicText()->toPlainText().contains(QStringLiteral("連番の説明")));

    // Back to topic 1, the one that holds the link.
    ASSERT_TRUE(viewer.ShowTopic(1));
    const QString html = viewer.TopicText()->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"topic:3\""))) << html.toStdString();
    // Sends the browser's signal directly, which spares finding the link's place on the screen.
    Q_EMIT viewer.TopicText()->anchorClicked(QUrl(QStringLiteral("topic:3")));
    EXPECT_EQ(viewer.CurrentTopic(), 3);
    EXPECT_EQ(contents->currentItem(), ItemNamed(contents, QStringLiteral("設定ファイル")));

    // A heading is no topic.
    contents->setCurrentItem(contents->topLevelItem(0));
    EXPECT_EQ(viewer.CurrentTopic(), 3);
}

TEST_F(HelpViewerQt, WithoutContentsFileListsTheTopicsAndAnUnknownTopicShowsTheFirst) {
    QtHelpViewer viewer(m_fs);
    // Topic 42 does not exist, yet opening succeeds and falls back to the first topic.
    ASSERT_TRUE(viewer.Open(m_help, 42));
    EXPECT_EQ(viewer.CurrentTopic(), 1);
    QTreeWidget* contents = viewer.Contents();
    ASSERT_EQ(contents->topLevelItemCount(), 3);
    EXPECT_EQ(contents->topLevelItem(2)->text(0), QStringLiteral("設定ファイル"));
    EXPECT_FALSE(viewer.Open(m_dir / "missing.hlp", 1));
    // A failed open also empties the list left by the file before it.
    EXPECT_EQ(contents->topLevelItemCount(), 0);
}

// Opened from a modal window (the main window is one), the viewer still takes the
// user's clicks, and the modal window goes on.
TEST_F(HelpViewerQt, TakesClicksWhileAModalWindowRuns) {
    WriteContents();
    QDialog modal;
    modal.resize(200, 100);
    int topicAfterClick = 0;
    bool modalStillOpen = false;
    // The timer fires only once exec below runs its event loop, so the help opens while the modal
    // window is already blocking the others.
    QTimer::singleShot(0, [&] {
        ShowHelp(m_fs, m_help, 1);
        QtHelpViewer* viewer = nullptr;
        // The viewer is looked up among the visible top-level windows, since ShowHelp is called
        // here without getting one back.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QtHelpViewer*>(window); found && found->isVisible()) {
                viewer = found;
            }
        }
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
        QTreeWidget* contents = viewer->Contents();
        const QRect item =
            contents->visualItemRect(ItemNamed(contents, QStringLiteral("連番名変換")));
        // The item's rectangle is in the viewport's coordinates, but the click goes to the window,
        // so the point is converted.
        const QPoint at = contents->viewport()->mapTo(viewer, item.center());
        // Through the window, as the user's click comes, so modality applies.
        QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, {}, at);
        topicAfterClick = viewer->CurrentTopic();
        // Read before accept, which hides the modal window and ends exec.
        modalStillOpen = modal.isVisible();
        viewer->close();
        modal.accept();
    });
    modal.exec();
    EXPECT_EQ(topicAfterClick, 2);
    EXPECT_TRUE(modalStillOpen);
}

}  // namespace
}  // namespace morvane::test
