/*
 * Shows one help book in a window whose contents tree and text pane follow each other. Open loads
 * the book, fills the tree, then shows a topic; the tree comes first because ShowTopic looks up
 * the topic's entry in it. Tree choices and link clicks both end in ShowTopic, which moves the
 * tree's current entry in turn. m_showing is set while code changes the tree, so those changes do
 * not come back as the user's choices.
 */
#include "QtHelpViewer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include "DisplayText.h"
#include "ProgramIcon.h"

namespace morvane {
namespace {

constexpr int kContextRole = Qt::UserRole;
const QString kTopicScheme = QStringLiteral("topic");

// Help text passes through here before it enters the HTML, so a < or & in it is shown instead of
// read as markup.
QString Escaped(std::string_view text) {
    return ToDisplay(text).toHtmlEscaped();
}

}  // namespace

QtHelpViewer::QtHelpViewer(IFileSystem& fileSystem, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_fs(fileSystem),
      m_contents(new QTreeWidget),
      m_text(new QTextBrowser) {
    setWindowIcon(ProgramIcon());
    setWindowTitle(QStringLiteral("ヘルプ"));
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    m_contents->setAccessibleName(QStringLiteral("目次"));
    // Links name topics, not documents, so the browser must not load them itself; it still reports
    // the click.
    m_text->setOpenLinks(false);
    m_text->setAccessibleName(QStringLiteral("本文"));
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_text);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 480});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    resize(720, 520);
    connect(m_contents, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnContentsItem(item); });
    connect(m_text, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { OnLink(link); });
}

bool QtHelpViewer::Open(const std::string& helpFile, int context) {
    HelpBookOrFault loaded = LoadHelpBook(m_fs, helpFile);
    m_current = 0;
    HelpBook* book = std::get_if<HelpBook>(&loaded);
    if (book == nullptr) {
        // With no topics left, ShowTopic fails until an Open succeeds.
        m_topics.clear();
        FillContents({});
        m_text->setPlainText(QStringLiteral("ヘルプファイルを読み込めません: ") +
                             ToDisplay(helpFile));
        return false;
    }
    m_topics = std::move(book->topics);
    FillContents(book->contents);
    if (!ShowTopic(context)) {
        ShowTopic(m_topics.front().context);
    }
    return true;
}

void QtHelpViewer::FillContents(const HelpContents& contents) {
    m_showing = true;
    m_contents->clear();
    if (!contents.title.empty()) {
        setWindowTitle(ToDisplay(contents.title));
    }
    // Each entry hangs under the last entry of the level above it.
    std::vector<QTreeWidgetItem*> parents;
    for (const HelpContentsEntry& entry : contents.entries) {
        const std::size_t level = static_cast<std::size_t>(entry.level);
        // Levels count from 1. For levels 1, 2, 2, 1 the list is cut to 0, 1, 1 and 0 items: the
        // second and third entries hang under the first, and the fourth is top-level again.
        parents.resize(std::min(parents.size(), level - 1));
        auto* item =
            parents.empty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.back());
        item->setText(0, ToDisplay(entry.name));
        if (entry.context) {
            item->setData(0, kContextRole, *entry.context);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        }
        parents.push_back(item);
    }
    m_contents->expandAll();
    m_showing = false;
}

bool QtHelpViewer::ShowTopic(int context) {
    const HelpTopic* topic = FindHelpTopic(m_topics, context);
    if (topic == nullptr) {
        return false;
    }
    m_current = context;
    m_text->setHtml(TopicHtml(*topic));
    m_showing = true;
    QTreeWidgetItem* match = nullptr;
    // The first entry with this context wins; without one the tree is left with no current entry.
    for (QTreeWidgetItemIterator it(m_contents); *it != nullptr && match == nullptr; ++it) {
        if ((*it)->data(0, kContextRole).toInt() == context) {
            match = *it;
        }
    }
    m_contents->setCurrentItem(match);
    m_showing = false;
    return true;
}

QString QtHelpViewer::TopicHtml(const HelpTopic& topic) const {
    QString body;
    for (const HelpSpan& span : SplitHelpLinks(topic.text, m_topics)) {
        if (span.link) {
            // A link to topic 12 becomes topic:12, which OnLink takes apart again. The text goes
            // in last, so a %1 in it is not taken for a placeholder.
            body += QStringLiteral("<a href=\"%1:%2\">%3</a>")
                        .arg(kTopicScheme)
                        .arg(*span.link)
                        .arg(Escaped(span.text));
        } else {
            body += Escaped(span.text);
        }
    }
    // One call fills in both arguments, so a %2 in the title stays text; pre-wrap keeps line
    // breaks and runs of spaces.
    return QStringLiteral("<h3>%1</h3><div style=\"white-space: pre-wrap\">%2</div>")
        .arg(Escaped(topic.title), body);
}

void QtHelpViewer::OnContentsItem(QTreeWidgetItem* item) {
    if (m_showing || item == nullptr || !item->data(0, kContextRole).isValid()) {
        return;
    }
    ShowTopic(item->data(0, kContextRole).toInt());
}

void QtHelpViewer::OnLink(const QUrl& link) {
    if (link.scheme() == kTopicScheme) {
        ShowTopic(link.path().toInt());
    }
}

void ShowHelp(IFileSystem& fileSystem, const std::string& helpFile, int context) {
    static QPointer<QtHelpViewer> viewer;
    // The pointer turns null once the viewer is closed or its parent is destroyed, and the next
    // call makes a new one. A living viewer keeps the file system it was made with, which must
    // outlive it.
    if (viewer == nullptr) {
        viewer = new QtHelpViewer(fileSystem, QApplication::activeModalWidget());
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    viewer->Open(helpFile, context);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

}  // namespace morvane
