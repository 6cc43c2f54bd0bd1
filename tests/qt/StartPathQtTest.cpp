// The path given on the command line reaches the real window once it shows, after the
// start-up has listed the remembered folder: a folder opens itself, a file its folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include "CRenameApp.h"
#include "CRenameDlg.h"
#include "QtDialogBinding.h"
#include "QtWindowSystem.h"
#include "qt/WhenShown.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

// Each row of a table starts a new main window with one start path and checks which folder,
// extension and entries it ends up with. The modal run blocks, so both the opening of the path and
// the reading of the result are queued before it. The queued act copies what it needs into locals
// and presses Escape, which lets the run return and the comparisons follow.
TEST(StartPathQt, IsOpenedOnceTheWindowShows) {
    TempDir work;
    work.MakeFile("remembered/x.log");
    work.MakeFile("photos/a.JPG");
    work.MakeFile("photos/b.png");
    struct Row {
        const char* name;
        std::string startPath;
        std::string folder;
        std::string extension;
        std::vector<std::string> entries;
    };
    // The second row's extension keeps its capitals and narrows the list to a.JPG, leaving out
    // b.png and the back entry that an empty extension shows.
    const Row rows[] = {
        {"no path: the remembered folder", "", work / "remembered", "", {"< ← 戻る >", "x.log"}},
        {"a file: its folder and extension",
         work / "photos/a.JPG",
         work / "photos",
         "JPG",
         {"a.JPG"}},
        {"a folder: that folder",
         work / "photos",
         work / "photos",
         "",
         {"< ← 戻る >", "a.JPG", "b.png"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new program folder for each row, so nothing saved there by one window can reach the
        // next.
        TempDir program;
        program.MakeFile("Morvane.ini", work / "remembered");
        TestFileSystem fileSystem;
        TestSystem system;
        system.programPath = program / "morvane";
        QtWindowSystem windowSystem;
        CRenameDlg dlg(windowSystem, fileSystem, system);
        OpenStartPathWhenShown(windowSystem, dlg, row.startPath);

        std::string folder, extension, folderShown;
        std::vector<std::string> entries;
        WhenShown<QtDialogBinding>([&](QtDialogBinding* window) {
            // The window may be seen before the start path has been opened; handling the pending
            // events first lets that work finish.
            QCoreApplication::processEvents();
            folder = dlg.Model().Text(res::kFolderEdit);
            extension = dlg.Model().Text(res::kExtensionEdit);
            entries = dlg.Model().Entries(res::kCandidateList);
            const auto* edit = qobject_cast<QLineEdit*>(window->ControlWidget(res::kFolderEdit));
            // A missing field gives an empty text, so the comparison below fails instead of the
            // test crashing.
            folderShown = edit != nullptr ? edit->text().toStdString() : std::string();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        windowSystem.RunModal(dlg);

        EXPECT_FALSE(dlg.IsOpen());
        EXPECT_EQ(folder, row.folder);
        // Compared apart from the model's text, to catch a folder that reaches the model but not
        // the widget.
        EXPECT_EQ(folderShown, row.folder);
        EXPECT_EQ(extension, row.extension);
        EXPECT_EQ(entries, row.entries);
    }
}

}  // namespace
}  // namespace morvane::test
