// The version button, the version record, and the help button finding the help files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "HelpFile.h"
#include "HelpFiles.h"
#include "MainWindowFixture.h"
#include "MakerInfo.h"
#include "VersionInfo.h"

namespace morvane::test {
namespace {

using namespace res;

constexpr const char* kContentsMissing =
    "ヘルプファイル[Morvane.cnt]が見つかりません。\n\n※Morvane."
    "exeと同じフォルダにコピーしてください";
constexpr const char* kHelpMissing =
    "ヘルプファイル[MORVANE.HLP]が見つかりません。\n\n※Morvane."
    "exeと同じフォルダにコピーしてください";

using VersionDialogTest = MainWindowTest;

TEST_F(VersionDialogTest, ShowsTheProductTheVersionAndTheMakersAddresses) {
    Start();
    std::vector<std::string> captions;
    m_ws.OnRunModal([&](Dialog& dialog) {
        const DialogModel& model = dialog.Model();
        EXPECT_EQ(model.Template().id, kVersionDialog);
        EXPECT_EQ(model.Template().caption, "バージョン情報");
        EXPECT_EQ(model.Text(kVersionWebAddress), "https://morvane.example.org/");
        EXPECT_EQ(model.Text(kVersionMailAddress), "support@morvane.example.org");
        for (const ControlTemplate& row : model.Template().controls) {
            captions.emplace_back(row.caption);
        }
        // Read-only: the user cannot change the addresses.
        dialog.TypeText(kVersionWebAddress, "x");
        dialog.TypeText(kVersionMailAddress, "x");
        EXPECT_EQ(model.Text(kVersionWebAddress), kMakerWebAddress);
        EXPECT_EQ(model.Text(kVersionMailAddress), kMakerMailAddress);
        dialog.PressEnter(kIdOk);
        EXPECT_FALSE(dialog.IsOpen());
        return dialog.EndCode();
    });
    Click(kVersionButton);
    ASSERT_EQ(m_ws.ModalRuns(), 1);
    const std::vector<std::string> expected = {
        "OK",
        "Morvane",
        "Version 01.06",
        "128",  // the icon
        "■Morvane",
        "■御意見、御感想、バグ情報のメール宛先",
        "",
        "",
        "(C) 1999 Morvane",
    };
    EXPECT_EQ(captions, expected);
    EXPECT_TRUE(Window().IsOpen());
}

// CMake takes the project version from the record.
TEST(VersionRecordTest, IsTheBuildsVersion) {
    std::string dotted(kVersionRecord.fileVersion);
    for (std::size_t comma; (comma = dotted.find(", ")) != std::string::npos;) {
        dotted.replace(comma, 2, ".");
    }
    EXPECT_EQ(dotted, "1.0.0.1");
    EXPECT_EQ(std::string_view(MORVANE_VERSION), dotted);
    EXPECT_EQ(kVersionRecord.productVersion, kVersionRecord.fileVersion);
}

// The help is looked for next to the program, then in "../share/morvane" from the
// program's folder, so a built copy, an installed copy and a copy moved under any other
// prefix each find their own. Every row lays out a fresh tree.
TEST_F(MainWindowTest, HelpOpensTopicOneOfTheFirstFolderHoldingTheContentsFile) {
    struct Row {
        const char* name;
        const char* program;   // the program file, inside the tree
        const char* contents;  // where Morvane.cnt is put; nullptr: nowhere
        const char* help;      // where MORVANE.HLP is put; nullptr: nowhere
        const char* warning;   // nullptr: help opens
        const char* opens;     // the folder whose help file opens
        On on = On::Both;
    };
    const Row rows[] = {
        {"built copy", "build/morvane", "build", "build", nullptr, "build"},
        // An installed tree with its help under share/ is the Linux layout.
        {"installed copy", "usr/bin/morvane", "usr/share/morvane", "usr/share/morvane", nullptr,
         "usr/share/morvane", On::Linux},
        {"relocated copy", "home/u/apps/m/bin/morvane", "home/u/apps/m/share/morvane",
         "home/u/apps/m/share/morvane", nullptr, "home/u/apps/m/share/morvane", On::Linux},
        {"a pair beside the program comes first", "usr/bin/morvane", "usr/bin", "usr/bin", nullptr,
         "usr/bin"},
        {"neither file", "usr/bin/morvane", nullptr, nullptr, kContentsMissing, nullptr},
        {"only the help file", "build/morvane", nullptr, "build", kContentsMissing, nullptr},
        {"only the contents file", "build/morvane", "build", nullptr, kHelpMissing, nullptr},
        {"the pair is never split", "usr/bin/morvane", "usr/bin", "usr/share/morvane", kHelpMissing,
         nullptr},
        {"another prefix's data does not answer", "usr/bin/morvane", "usr/local/share/morvane",
         "usr/local/share/morvane", kContentsMissing, nullptr},
        {"share under the program's folder does not answer", "usr/bin/morvane",
         "usr/bin/share/morvane", "usr/bin/share/morvane", kContentsMissing, nullptr},
    };
    for (const Row& row : rows) {
        if (!HoldsHere(row.on)) {
            continue;
        }
        SCOPED_TRACE(row.name);
        TempDir tree;
        m_system.programPath = tree.MakeFile(row.program);
        if (row.contents != nullptr) {
            tree.MakeFile(std::string(row.contents) + "/" + kContentsFileName,
                          ":Base MORVANE.HLP\n");
        }
        if (row.help != nullptr) {
            tree.MakeFile(std::string(row.help) + "/" + kHelpFileName, "#topic 1 x\n");
        }

        ScriptedWindowSystem ws;
        CRenameDlg window(ws, m_fs, m_system);
        window.Initialize();
        if (row.warning != nullptr) {
            ws.ExpectBox("ヘルプ", row.warning, BoxKind::Warning);
        }
        window.ClickButton(kHelpButton);
        if (row.opens == nullptr) {
            EXPECT_TRUE(ws.HelpRequests().empty());
        } else {
            ASSERT_EQ(ws.HelpRequests().size(), 1u);
            EXPECT_EQ(ws.HelpRequests()[0].first, tree / row.opens + Native("/MORVANE.HLP"));
            EXPECT_EQ(ws.HelpRequests()[0].second, 1);
        }
        EXPECT_EQ(ws.ModalRuns(), 0);
        EXPECT_TRUE(window.IsOpen());
    }
}

// A program whose path cannot be told looks nowhere, not in the working folder.
TEST(HelpFoldersTest, AnUnknownProgramPathGivesNoFolder) {
    NativeFileSystem fs;
    TestSystem system;
    system.programPath = "";
    EXPECT_TRUE(HelpFolders(fs, system).empty());
#ifndef _WIN32  // a program in the root of a Linux tree
    system.programPath = "/morvane";
    EXPECT_EQ(HelpFolders(fs, system), (std::vector<std::string>{"/", "/share/morvane"}));
#endif
}

// F1 is the application's help command: the same files, the same warnings.
TEST_F(MainWindowTest, TheHelpKeyIsTheHelpButton) {
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "files present" : "files missing");
        for (const char* name : {kContentsFileName, kHelpFileName}) {
            std::remove((m_program / name).c_str());
            if (present) {
                m_program.MakeFile(name, "#topic 1 x\n");
            }
        }
        ScriptedWindowSystem ws;
        CRenameDlg window(ws, m_fs, m_system);
        window.Initialize();
        if (!present) {
            ws.ExpectBox("ヘルプ", kContentsMissing, BoxKind::Warning);
        }
        window.PressHelp();
        ASSERT_EQ(ws.HelpRequests().size(), present ? 1u : 0u);
        if (present) {
            EXPECT_EQ(ws.HelpRequests()[0], std::make_pair(m_program / "MORVANE.HLP", 1));
        }
        EXPECT_TRUE(window.IsOpen());
    }
}

// The files in res/help: the contents name the help file, topic 1 exists, and every
// contents entry and every link leads to a topic.
TEST(ShippedHelpTest, EveryEntryAndLinkLeadsToATopic) {
    const std::string helpFolder = std::string(MORVANE_SOURCE_DIR) + "/res/help";
    NativeFileSystem fs;
    std::optional<std::string> contentsText =
        ReadHelpText(fs, helpFolder + "/" + kContentsFileName);
    std::optional<std::string> helpText = ReadHelpText(fs, helpFolder + "/" + kHelpFileName);
    ASSERT_TRUE(contentsText && helpText) << helpFolder;

    const std::vector<HelpTopic> topics = ParseHelpTopics(*helpText);
    const HelpContents contents = ParseHelpContents(*contentsText);
    EXPECT_EQ(contents.base, kHelpFileName);
    ASSERT_NE(FindHelpTopic(topics, kFirstHelpTopic), nullptr);
    int contentsTopics = 0;
    for (const HelpContentsEntry& entry : contents.entries) {
        if (entry.context) {
            ++contentsTopics;
            EXPECT_NE(FindHelpTopic(topics, *entry.context), nullptr) << entry.name;
        }
    }
    EXPECT_EQ(contentsTopics, static_cast<int>(topics.size())) << "a topic missing from contents";
    for (const HelpTopic& topic : topics) {
        EXPECT_FALSE(topic.text.empty()) << topic.title;
        for (const HelpSpan& span : SplitHelpLinks(topic.text, topics)) {
            if (span.link) {
                EXPECT_NE(FindHelpTopic(topics, *span.link), nullptr)
                    << "topic " << topic.context << " links to " << *span.link;
            }
        }
    }
}

}  // namespace
}  // namespace morvane::test
