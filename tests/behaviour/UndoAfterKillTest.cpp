// The program killed at each step of a run: before its first rename, between two renames
// of a batch of journal records, at the end of a batch, mid-way through writing a batch.
// The journal it leaves is exact: undo asks about the files actually renamed, not the
// records written ahead of them, and gives every one of them its name back.
//
// Forked children killed by a signal are Linux's: on Windows this file holds no test.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "KilledRun.h"
#include "RenameRunFixture.h"

namespace morvane::test {
namespace {

using namespace res;
using Names = std::vector<std::string>;

constexpr std::int64_t kRunTime = 1700000000;

// A name of the run's folder: short, or long enough that the records of a few thousand
// files fill more than one piece of the journal file.
std::string FileName(int i, std::size_t length = 0) {
    std::string name = "f" + std::to_string(1000 + i);
    return name.append(length > name.size() ? length - name.size() : 0, 'x') + ".txt";
}

std::string ShownTime(ISystem& system) {
    const std::optional<BrokenDownTime> time = IfKnown(system.LocalTimeOf(kRunTime));
    char shown[80] = "";
    if (time) {
        std::snprintf(shown, sizeof shown, "%04d/%02d/%02d %02d:%02d:%02d", time->year, time->month,
                      time->day, time->hour, time->minute, time->second);
    }
    return shown;
}

struct Row {
    const char* name;
    int killAtRename;  // the rename call that kills, from 1; 0: none
    int killAtAppend;  // the journal append that kills half-written, from 1; 0: none
    int renamed;       // files renamed before the kill
};

class UndoAfterKillTest : public RenameRunTest {
  protected:
    UndoAfterKillTest() { m_system.now = kRunTime; }

    // Each row's run of files files named with nameLength, killed as the row says, then
    // undone in a new window.
    void ExpectUndoneAfterKill(const std::vector<Row>& rows, int files, std::size_t nameLength) {
        Names original;
        for (int i = 0; i < files; ++i) {
            original.push_back(FileName(i, nameLength));
        }
        std::sort(original.begin(), original.end());
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            m_work.Clear();
            m_state.Clear();
            for (const std::string& name : original) {
                m_work.MakeFile(name, name);
            }
            RunUntilKilled([&] {
                m_fs.renameNoReplace = KillAtRename(row.killAtRename);
                m_fs.beforeJournalAppend = [&](int append, IJournalFile& file,
                                               std::string_view data) {
                    if (append == row.killAtAppend) {
                        file.Append(data.substr(0, data.size() / 2));
                        raise(SIGKILL);
                    }
                };
                Start();
                OpenFolder("txt");
                FillSerial("n", "4", "1");
                Enter();
            });
            const Names names = m_work.Names();
            ASSERT_EQ(names.size(), static_cast<std::size_t>(files));
            ASSERT_EQ(std::count_if(names.begin(), names.end(),
                                    [](const std::string& name) { return name[0] == 'n'; }),
                      row.renamed);

            Start();
            if (row.renamed != 0) {
                m_ws.ExpectBox("元に戻す",
                               "フォルダ：" + m_work.Path() + "\n変更日時：" + ShownTime(m_system) +
                                   "\n\n" + std::to_string(row.renamed) +
                                   " 個のファイル名を元に戻しますか？",
                               BoxKind::Question, BoxAnswer::Yes);
            }
            m_ws.ExpectBox("元に戻す",
                           std::to_string(row.renamed) + " 個のファイル名を元に戻しました",
                           BoxKind::Information);
            Window().RunCommand(kUndoCommand);
            EXPECT_EQ(m_work.Names(), original);
            EXPECT_EQ(m_work.Read(original[7]), original[7]);
            EXPECT_EQ(m_work.Read(original[120]), original[120]);
            EXPECT_TRUE(m_ws.AllExpectedShown());
        }
    }
};

TEST_F(UndoAfterKillTest, TheJournalOfAKilledRunUndoesExactlyTheFilesRenamed) {
    // The first batch of records holds 256; the second, all the others, is written while
    // the first goes to the disk, and goes there itself while the first batch is renamed.
    ExpectUndoneAfterKill(
        {
            {"before the first rename", 1, 0, 0},
            {"after the first rename", 2, 0, 1},
            {"mid-way through the first batch", 130, 0, 129},
            {"at the end of the first batch", 257, 0, 256},
            {"in the second batch", 300, 0, 299},
            {"writing the first batch", 0, 1, 0},
            {"writing the second batch", 0, 2, 0},
        },
        400, 0);
}

// Both batches of 1,000 files with long names go to the journal file in several pieces
// (the first in two, the second in four): a kill while a piece is written leaves every
// file under its name, and one among the renames after all pieces finds every record in
// place.
TEST_F(UndoAfterKillTest, ABatchWrittenInPiecesUndoesExactlyTheFilesRenamed) {
    ExpectUndoneAfterKill(
        {
            {"writing the second piece of the first batch", 0, 2, 0},
            {"writing the first piece of the second batch", 0, 3, 0},
            {"writing the second piece of the second batch", 0, 4, 0},
            {"late in the second batch", 900, 0, 899},
        },
        1000, 240);
}

}  // namespace
}  // namespace morvane::test

#endif  // _WIN32
