// The help viewer: a window of its own beside the program's dialogs, not modal, with
// the help's contents on the left and the topic's text on the right. Choosing an entry
// of the contents or a link in the text moves to that topic.
//
// The help is read through the program's file system (LoadHelpBook): the contents come
// from the contents file beside the help file (same name, ".cnt"); without one, the
// topics are listed in file order.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "HelpBook.h"

class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace morvane {

class QtHelpViewer : public QWidget {
    Q_OBJECT
  public:
    explicit QtHelpViewer(IFileSystem& fileSystem, QWidget* parent = nullptr);

    // Reads the help file (a path in bytes) and shows the topic; a topic the file does
    // not hold shows its first topic. False when the file cannot be read or holds none.
    bool Open(const std::string& helpFile, int context);
    // Moves to a topic of the open help; false when it has no such topic.
    bool ShowTopic(int context);
    int CurrentTopic() const { return m_current; }

    QTreeWidget* Contents() const { return m_contents; }
    QTextBrowser* TopicText() const { return m_text; }

  private:
    void FillContents(const HelpContents& contents);
    void OnContentsItem(QTreeWidgetItem* item);
    void OnLink(const QUrl& link);
    QString TopicHtml(const HelpTopic& topic) const;

    IFileSystem& m_fs;
    QTreeWidget* m_contents;
    QTextBrowser* m_text;
    std::vector<HelpTopic> m_topics;
    int m_current = 0;
    bool m_showing = false;  // selection changes made by ShowTopic itself
};

// The program's help viewer: made on first use over the window that is modal at the
// time (so that window's modality does not block it), then shown, raised and moved to
// the topic on each call.
void ShowHelp(IFileSystem& fileSystem, const std::string& helpFile, int context);

}  // namespace morvane
