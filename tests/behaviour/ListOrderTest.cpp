// The list's order chosen from its context menu: one folder under each order and
// reversed, folders kept on top, the key each file was ordered by, and the choice kept for
// the next start in its own file, which a FIFO or a link in its place cannot hijack.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "MainWindowFixture.h"
#include "MediaFiles.h"
#include "OrdinaryUser.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane::test {
namespace {

using namespace res;
using Entries = std::vector<std::string>;

constexpr const char* kOrderFile = "MorvaneOrder.ini";

void SetModified(const std::string& path, std::int64_t unixSeconds) {
    const std::chrono::system_clock::time_point moment{std::chrono::seconds(unixSeconds)};
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(moment));
}

std::string Padded(std::string file, std::size_t size) {
    file.resize(size, '\0');
    return file;
}

class ListOrderTest : public MainWindowTest {
  protected:
    // Two folders and four files whose names, times, dates taken and sizes each give a
    // different order: a photo without Exif (IMG1), a burst of two in one second (img02
    // before img2 by their sub-seconds), one taken before the burst but changed after it
    // (img10), and two files of one size (img10 and img2).
    void MakeFixture() {
        m_work.MakeFolder("sub10");
        m_work.MakeFolder("sub9");
        SetModified(m_work.MakeFile("IMG1.jpg", "no Exif in here"), 1559390400);  // 2019-06-01
        SetModified(m_work.MakeFile("img02.jpg",
                                    Padded(JpegWithExif({"2020:01:01 12:00:00", "100"}), 1234)),
                    1612137600);  // 2021-02-01
        SetModified(
            m_work.MakeFile("img2.jpg", Padded(JpegWithExif({"2020:01:01 12:00:00", "900"}), 800)),
            1609459200);  // 2021-01-01
        SetModified(
            m_work.MakeFile("img10.jpg", Padded(JpegWithExif({"2019:12:31 08:00:00", ""}), 800)),
            1614556800);  // 2021-03-01
    }
    void Choose(int command) { Window().RunCommand(command); }
    // The submenu "並べ順" as the menu shows it now.
    MenuEntry OrderMenu() {
        for (const MenuEntry& entry : Window().ContextMenu(kCandidateList)) {
            if (entry.kind == MenuEntry::Kind::Submenu && entry.text == "並べ順") {
                return entry;
            }
        }
        ADD_FAILURE() << "no submenu 並べ順";
        return {};
    }
    // The texts of the checked entries of the submenu.
    Entries Checked() {
        Entries checked;
        for (const MenuEntry& entry : OrderMenu().entries) {
            if (entry.checked) {
                checked.push_back(entry.text);
            }
        }
        return checked;
    }
    Entries Files() { return Entries(List().begin() + 3, List().end()); }
};

TEST_F(ListOrderTest, TheMenuOffersTheOrdersAsRadioChoicesAndReverseAsACheck) {
    Start();
    const std::vector<MenuEntry> menu = Window().ContextMenu(kCandidateList);
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].command, kPreviewCommand);
    EXPECT_EQ(menu[1].command, kUndoCommand);
    EXPECT_EQ(menu[3].command, kReplaceCommand);
    const MenuEntry order = OrderMenu();
    EXPECT_TRUE(order.enabled);
    std::vector<std::pair<std::string, MenuEntry::Kind>> shown;
    for (const MenuEntry& entry : order.entries) {
        shown.emplace_back(entry.text, entry.kind);
    }
    using Kind = MenuEntry::Kind;
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, Kind>>{{"名前順", Kind::Radio},
                                                                {"自然順", Kind::Radio},
                                                                {"更新日時順", Kind::Radio},
                                                                {"撮影日時順", Kind::Radio},
                                                                {"サイズ順", Kind::Radio},
                                                                {"", Kind::Separator},
                                                                {"逆順", Kind::Check}}));
    EXPECT_EQ(Checked(), Entries{"名前順"});
}

TEST_F(ListOrderTest, EachOrderAndItsReverseKeepFoldersOnTop) {
    MakeFixture();
    Start();
    Type(kFolderEdit, m_work.Path());
    const struct {
        int command;
        const char* checked;
        Entries folders;
        Entries files;
    } rows[] = {
        {kOrderByNameCommand,
         "名前順",
         {"<<ﾌｫﾙﾀﾞ>> sub10", "<<ﾌｫﾙﾀﾞ>> sub9"},
         {"img02.jpg", "IMG1.jpg", "img10.jpg", "img2.jpg"}},
        {kOrderNaturalCommand,
         "自然順",
         {"<<ﾌｫﾙﾀﾞ>> sub9", "<<ﾌｫﾙﾀﾞ>> sub10"},
         {"IMG1.jpg", "img02.jpg", "img2.jpg", "img10.jpg"}},
        {kOrderByModifiedCommand,
         "更新日時順",
         {"<<ﾌｫﾙﾀﾞ>> sub10", "<<ﾌｫﾙﾀﾞ>> sub9"},
         {"IMG1.jpg", "img2.jpg", "img02.jpg", "img10.jpg"}},
        {kOrderByTakenCommand,
         "撮影日時順",
         {"<<ﾌｫﾙﾀﾞ>> sub10", "<<ﾌｫﾙﾀﾞ>> sub9"},
         {"IMG1.jpg", "img10.jpg", "img02.jpg", "img2.jpg"}},
        {kOrderBySizeCommand,
         "サイズ順",
         {"<<ﾌｫﾙﾀﾞ>> sub10", "<<ﾌｫﾙﾀﾞ>> sub9"},
         {"IMG1.jpg", "img10.jpg", "img2.jpg", "img02.jpg"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.checked);
        for (const bool reversed : {false, true}) {
            if (reversed != (Checked().size() == 2)) {
                Choose(kOrderReversedCommand);
            }
            Choose(row.command);
            Entries files = row.files;
            if (reversed) {
                std::reverse(files.begin(), files.end());
                EXPECT_EQ(Checked(), (Entries{row.checked, "逆順"}));
            } else {
                EXPECT_EQ(Checked(), Entries{row.checked});
            }
            ASSERT_EQ(List().size(), 7u);
            EXPECT_EQ(List()[0], "< ← 戻る >");
            EXPECT_EQ(Entries(List().begin() + 1, List().begin() + 3), row.folders);
            EXPECT_EQ(Files(), files) << (reversed ? "reversed" : "");
            // The count and the rest of the window are as they were.
            EXPECT_EQ(Count(), "6 個");
            EXPECT_EQ(Text(kFolderEdit), m_work.Path());
        }
    }
    EXPECT_TRUE(m_ws.AllExpectedShown());
    EXPECT_TRUE(m_ws.Boxes().empty());
}

TEST_F(ListOrderTest, EachFileShowsTheKeyItWasOrderedByAndWhereItCameFrom) {
    MakeFixture();
    Start();
    Type(kFolderEdit, m_work.Path());
    Type(kExtensionEdit, "jpg");
    EXPECT_EQ(Window().OrderKeyText(0), "");  // the name orders have no other key

    Choose(kOrderByTakenCommand);
    ASSERT_EQ(List(), (Entries{"IMG1.jpg", "img10.jpg", "img02.jpg", "img2.jpg"}));
    EXPECT_TRUE(Window().OrderKeyText(0).starts_with("2019/06/0"));
    EXPECT_TRUE(Window().OrderKeyText(0).ends_with(" (更新日時)"));
    EXPECT_EQ(Window().OrderKeyText(1), "2019/12/31 08:00:00 (撮影日時)");
    EXPECT_EQ(Window().OrderKeyText(2), "2020/01/01 12:00:00.1 (撮影日時)");
    EXPECT_EQ(Window().OrderKeyText(3), "2020/01/01 12:00:00.9 (撮影日時)");
    EXPECT_EQ(Window().OrderKeyText(4), "");

    Choose(kOrderBySizeCommand);
    EXPECT_EQ(Window().OrderKeyText(0), "15 バイト");
    EXPECT_EQ(Window().OrderKeyText(3), "1,234 バイト");

    Choose(kOrderByModifiedCommand);
    EXPECT_TRUE(Window().OrderKeyText(3).starts_with("2021/0"));
    EXPECT_TRUE(Window().OrderKeyText(3).ends_with(" (更新日時)"));
}

// A run walks the list as it stands: the numbers follow the chosen order.
TEST_F(ListOrderTest, ARunNumbersTheFilesInTheChosenOrder) {
    for (const char* name : {"scan10.txt", "scan2.txt", "scan1.txt"}) {
        m_work.MakeFile(name, name);
    }
    Start();
    Choose(kOrderNaturalCommand);
    Type(kFolderEdit, m_work.Path());
    Type(kExtensionEdit, "txt");
    ASSERT_EQ(List(), (Entries{"scan1.txt", "scan2.txt", "scan10.txt"}));
    Type(kNewNameEdit, "p");
    Type(kStartNumberEdit, "1");
    m_ws.ExpectBox("変換終了", "3個のファイル名変更が終了しました", BoxKind::Information);
    Enter();
    EXPECT_EQ(m_work.Read("p1.txt"), "scan1.txt");
    EXPECT_EQ(m_work.Read("p2.txt"), "scan2.txt");
    EXPECT_EQ(m_work.Read("p3.txt"), "scan10.txt");
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

TEST_F(ListOrderTest, TheChoiceIsKeptForTheNextStartInAFileOfItsOwn) {
    RunAsEachUser([this] {
        for (const char* name : {"a10.txt", "a9.txt", "a1.txt"}) {
            m_work.MakeFile(name);
        }
        Start();
        Choose(kOrderNaturalCommand);
        Choose(kOrderReversedCommand);
        EXPECT_EQ(m_program.Read(kOrderFile), "[List]\nOrder=Natural\nReversed=1\n");
        // The settings file is not made by it, and keeps its own format when it is.
        EXPECT_FALSE(m_program.Exists("Morvane.ini"));

        Start();  // the next start
        EXPECT_EQ(Checked(), (Entries{"自然順", "逆順"}));
        Type(kFolderEdit, m_work.Path());
        Type(kExtensionEdit, "txt");
        EXPECT_EQ(List(), (Entries{"a10.txt", "a9.txt", "a1.txt"}));
    });
}

TEST_F(ListOrderTest, UnreadableOrUnknownContentMeansTheDefault) {
    const struct {
        const char* content;
        Entries checked;
    } rows[] = {
        {"[List]\nOrder=Size\nReversed=1\n", {"サイズ順", "逆順"}},
        {"[List]\r\nOrder=Taken\r\nReversed=0\r\n", {"撮影日時順"}},
        {"[List]\nOrder=Sideways\nReversed=1\n", {"名前順"}},
        {"[List]\nOrder=Natural\nReversed=yes\n", {"名前順"}},
        {"[Other]\nOrder=Natural\n", {"名前順"}},
        {"", {"名前順"}},
        {"\xFF\xFE\x00\x01 binary", {"名前順"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.content);
        m_program.MakeFile(kOrderFile, row.content);
        Start();
        EXPECT_EQ(Checked(), row.checked);
    }
    // A file too long to be one of ours is not read.
    m_program.MakeFile(kOrderFile, "[List]\nOrder=Natural\n" + std::string(1000, '\n'));
    Start();
    EXPECT_EQ(Checked(), Entries{"名前順"});
    EXPECT_TRUE(m_ws.Boxes().empty());
}

#ifndef _WIN32
// Whatever stands in the file's place is neither waited on, read nor written through;
// the choice holds for the session, and the user is told it is not kept.
TEST_F(ListOrderTest, AFifoOrALinkInTheFilesPlaceIsRefused) {
    TempDir elsewhere;
    const std::string target = elsewhere.MakeFile("target.ini", "[List]\nOrder=Natural\n");
    const std::string place = m_program / kOrderFile;
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<bool()> untouched;
    } rows[] = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(place.c_str(), 0600), 0); },
         [&] {
             struct stat st {};
             return lstat(place.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
        {"link", [&] { ASSERT_EQ(symlink(target.c_str(), place.c_str()), 0); },
         [&] {
             struct stat st {};
             return lstat(place.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
                    elsewhere.Read("target.ini") == "[List]\nOrder=Natural\n";
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_program.Clear();
        row.make();
        m_work.MakeFile("a10.txt");
        m_work.MakeFile("a9.txt");
        Start();
        EXPECT_EQ(Checked(), Entries{"名前順"});
        Type(kFolderEdit, m_work.Path());
        m_ws.AnswerAll("Morvane", BoxKind::Warning, BoxAnswer::Ok);
        const std::size_t boxesBefore = m_ws.Boxes().size();
        Choose(kOrderNaturalCommand);
        ASSERT_EQ(m_ws.Boxes().size(), boxesBefore + 1);
        EXPECT_TRUE(m_ws.Boxes().back().text.starts_with(place + " に並べ順を保存できません: "))
            << m_ws.Boxes().back().text;
        EXPECT_EQ(List(), (Entries{"< ← 戻る >", "a9.txt", "a10.txt"}));
        EXPECT_TRUE(row.untouched());
        EXPECT_EQ(m_program.Names(), Entries{kOrderFile});
    }
}
#endif

}  // namespace
}  // namespace morvane::test
