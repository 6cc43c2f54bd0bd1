// The dialog model's control semantics, on the main window's template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataExchange.h"
#include "DialogModel.h"
#include "ResourceIds.h"
#include "ScriptedWindowSystem.h"
#include "Templates.h"

namespace morvane {
namespace {

using namespace res;

// The text is copied inside the callback, so a test can tell whether the model had already stored
// the new text when it raised the event.
struct Recorded {
    Event event;
    int id;
    std::string folderText;  // what edit 1000 held when the event arrived
};

// Each test starts with a fresh main-window model whose sink appends to events in order of
// arrival. The sink calls back into the model, so the model has to be readable while it raises an
// event.
class DialogModelTest : public ::testing::Test {
  protected:
    DialogModelTest() : model(MainDialogTemplate()) {
        model.SetEventSink([this](Event event, int id) {
            events.push_back({event, id, model.Text(kFolderEdit)});
        });
    }
    DialogModel model;
    std::vector<Recorded> events;
};

TEST_F(DialogModelTest, SetTextRaisesTextChangedAtOnceOnlyWhenTheTextDiffers) {
    // No event loop runs here: the event must have reached the sink by the time SetText returns.
    model.SetText(kFolderEdit, "/tmp");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::TextChanged);
    EXPECT_EQ(events[0].id, kFolderEdit);
    EXPECT_EQ(events[0].folderText, "/tmp");

    model.SetText(kFolderEdit, "/tmp");
    EXPECT_EQ(events.size(), 1u) << "same text raises nothing";

    model.SetText(kStatusLine, "status");
    EXPECT_EQ(events.size(), 1u) << "statics raise no text-changed";
    EXPECT_EQ(model.Text(kStatusLine), "status");
}

TEST_F(DialogModelTest, SortedInsertionFoldsAsciiCaseAndBreaksTiesByBytes) {
    for (const char* entry :
         {"b.txt", "A.txt", "ax", "_x", "[x", "a.txt", "Zdir", "\xe3\x81\x82"}) {
        // The expected order compares folded bytes from the left: "A.txt" comes before "ax"
        // because '.' (46) is below 'x' (120), and "Zdir" sorts as "zdir". The last entry begins
        // with byte 0xE3, which comes after 'z' only if bytes compare as unsigned.
        model.AddSorted(kCandidateList, entry);
    }
    // '[' (91) and '_' (95) sort before 'a' once letters are folded to lower case;
    // "A.txt" and "a.txt" tie without case and are ordered by their bytes.
    EXPECT_EQ(model.Entries(kCandidateList),
              (std::vector<std::string>{"[x", "_x", "A.txt", "a.txt", "ax", "b.txt", "Zdir",
                                        "\xe3\x81\x82"}));
}

TEST_F(DialogModelTest, ListInsertDeleteResetAndSelection) {
    model.AddSorted(kCandidateList, "b");
    model.AddSorted(kCandidateList, "a");
    model.InsertAt(kCandidateList, 0, "z");  // unsorted insertion at an index
    EXPECT_EQ(model.Entries(kCandidateList), (std::vector<std::string>{"z", "a", "b"}));
    EXPECT_EQ(model.CurSel(kCandidateList), -1);

    // Index 2 is "b" in {z, a, b}. Deleting index 0 moves "b" to 1, and the selection has to move
    // with it or it would point past the end.
    model.SetCurSel(kCandidateList, 2);
    model.Delete(kCandidateList, 0);
    EXPECT_EQ(model.CurSel(kCandidateList), 1) << "the selection follows its entry";
    EXPECT_EQ(model.EntryText(kCandidateList, 1), "b");
    model.Delete(kCandidateList, 1);
    EXPECT_EQ(model.CurSel(kCandidateList), -1) << "deleting the selected entry clears it";

    // Only "a" is left, so 7 is out of range and the result is no selection, not the nearest
    // entry.
    model.SetCurSel(kCandidateList, 7);
    EXPECT_EQ(model.CurSel(kCandidateList), -1) << "no selection past the end";
    model.ResetContent(kCandidateList);
    EXPECT_EQ(model.Count(kCandidateList), 0);
}

TEST_F(DialogModelTest, AutomaticRadioButtonsOfOneGroupUncheckEachOther) {
    // Sets up a checked button without a click, so that the click on another member of the group
    // has something to uncheck.
    model.SetCheck(kSerialMode, 1);
    model.Click(kLowerMode);
    EXPECT_EQ(model.Check(kSerialMode), 0);
    EXPECT_EQ(model.Check(kLowerMode), 1);
    EXPECT_EQ(model.Check(kUpperMode), 0);
    EXPECT_EQ(model.Check(kExtensionMode), 0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().event, Event::Click);
    EXPECT_EQ(events.back().id, kLowerMode);
    // The check box is in no group: it toggles on its own.
    model.Click(kRememberFolder);
    // Clicked after the check box, to show that a change within the radio group leaves the box
    // checked.
    model.Click(kExtensionMode);
    EXPECT_EQ(model.Check(kRememberFolder), 1);
    EXPECT_EQ(model.Check(kLowerMode), 0);
}

TEST_F(DialogModelTest, DisabledControlsIgnoreClicksAndTyping) {
    model.Enable(kStartButton, false);
    model.Click(kStartButton);
    EXPECT_TRUE(events.empty());
    // UserEdit stands for typing and reports a refusal by returning false, with the old text kept.
    model.Enable(kFolderEdit, false);
    EXPECT_FALSE(model.UserEdit(kFolderEdit, "/x"));
    EXPECT_EQ(model.Text(kFolderEdit), "");
}

TEST_F(DialogModelTest, UpDownStaysInItsRangeAndWritesItsBuddy) {
    // The test never links the two controls, so the pairing comes from the template the model was
    // built on.
    EXPECT_EQ(model.BuddyOf(kDigitsUpDown), kDigitsEdit);
    model.SetUpDownRange(kDigitsUpDown, 1, 5);
    model.SetUpDownPos(kDigitsUpDown, 1);
    EXPECT_EQ(model.Text(kDigitsEdit), "1");
    model.UpDownStep(kDigitsUpDown, -1);
    EXPECT_EQ(model.Text(kDigitsEdit), "1");
    // Seven steps up from 1 would reach 8; the position stops at the upper bound 5.
    for (int i = 0; i < 7; ++i) {
        model.UpDownStep(kDigitsUpDown, +1);
    }
    EXPECT_EQ(model.UpDownPos(kDigitsUpDown), 5);
    EXPECT_EQ(model.Text(kDigitsEdit), "5");
    model.SetUpDownPos(kDigitsUpDown, 9);
    EXPECT_EQ(model.Text(kDigitsEdit), "5");
    // The arrows count from what the buddy shows.
    model.SetText(kDigitsEdit, "3");
    // The last position was 5, where a step up would stay at 5. Getting 4 shows that the step read
    // the 3 from the edit first.
    model.UpDownStep(kDigitsUpDown, +1);
    EXPECT_EQ(model.Text(kDigitsEdit), "4");
}

TEST_F(DialogModelTest, ProgressRangeAndPosition) {
    // The range and positions are above 65535, so they would not survive being held in 16 bits.
    model.SetProgressRange(kProgress, 0, 100000);
    model.SetProgressPos(kProgress, 99999);
    EXPECT_EQ(model.ProgressUpper(kProgress), 100000);
    EXPECT_EQ(model.ProgressPos(kProgress), 99999);
    model.SetProgressPos(kProgress, 200000);
    EXPECT_EQ(model.ProgressPos(kProgress), 100000);
}

TEST_F(DialogModelTest, DigitsOnlyEditsRefuseNonDigitsAndLimitsCountAsTheCodePage) {
    EXPECT_TRUE(model.UserEdit(kStartNumberEdit, "12"));
    EXPECT_FALSE(model.UserEdit(kStartNumberEdit, "12a"));
    // Only ASCII digits pass; a digit test that knew Unicode would let this one in.
    EXPECT_FALSE(model.UserEdit(kDigitsEdit, "\xef\xbc\x93"));  // a full-width 3
    EXPECT_EQ(model.Text(kStartNumberEdit), "12");

    model.SetLimit(kNewExtensionEdit, 5);
    EXPECT_TRUE(model.UserEdit(kNewExtensionEdit, "abcde"));
    EXPECT_FALSE(model.UserEdit(kNewExtensionEdit, "abcdef"));
    // These two characters take six bytes, so a limit of 5 counted in bytes would refuse them.
    EXPECT_TRUE(model.UserEdit(kNewExtensionEdit, "\xe3\x81\x82\xe3\x81\x84"))
        << "two Japanese characters count four";
    EXPECT_FALSE(model.UserEdit(kNewExtensionEdit, "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86"))
        << "three count six";
    // UserEdit takes the whole new text, not an addition: one character replaces the two already
    // there and counts two.
    EXPECT_TRUE(model.UserEdit(kNewExtensionEdit, "\xe3\x81\x82"));
}

TEST(DataExchangeTest, RefreshFailsWithTheLimitMessageWhenAnEditHoldsTooMuch) {
    DialogModel model(MainDialogTemplate());
    test::ScriptedWindowSystem ws;
    std::string folder, name;
    // The exchange writes through the bound pointers on each successful Refresh, so the strings
    // are declared before it and outlive it.
    DataExchange dx(model, ws, "Morvane");
    dx.Bind(kFolderEdit, &folder, 500);
    dx.Bind(kNewNameEdit, &name, 25);

    model.SetText(kFolderEdit, "/data");
    model.SetText(kNewNameEdit, std::string(25, 'x'));
    ASSERT_TRUE(dx.Refresh());
    EXPECT_EQ(folder, "/data");
    EXPECT_EQ(name, std::string(25, 'x'));

    // 12 Japanese characters count 24 (36 bytes): within the limit of 25; 13 count 26.
    std::string japanese;
    for (int i = 0; i < 12; ++i) {
        japanese += "\xe5\x86\x99";
    }
    model.SetText(kNewNameEdit, japanese);
    ASSERT_TRUE(dx.Refresh());
    EXPECT_EQ(name, japanese);
    // Gives name a known value that differs from the next text, so a failed Refresh that still
    // wrote to it would show.
    model.SetText(kNewNameEdit, std::string(25, 'x'));
    ASSERT_TRUE(dx.Refresh());
    model.SetText(kNewNameEdit, japanese + "\xe5\x86\x99");
    // Refresh shows the box before it returns, so the expected box has to be scripted first. The
    // number in the message is the limit given to Bind.
    ws.ExpectBox("Morvane", "25 文字以内で入力してください", BoxKind::Warning);
    EXPECT_FALSE(dx.Refresh());
    EXPECT_EQ(name, std::string(25, 'x')) << "the failing field keeps its value";
}

TEST(DataExchangeTest, PushWritesOnlyChangedEditsSetsLimitsAndRaisesAfterWriting) {
    DialogModel model(MainDialogTemplate());
    test::ScriptedWindowSystem ws;
    std::string folder = "/a", extension = "txt";
    DataExchange dx(model, ws, "Morvane");
    dx.Bind(kFolderEdit, &folder, 500);
    // A limit of 0 does not mean an empty field: the three letters of "txt" are still pushed.
    dx.Bind(kExtensionEdit, &extension, 0);

    std::vector<std::pair<int, std::string>> seen;  // (edit, the other edit's text)
    // Looks at the other edit during each event, which reveals whether Push had finished writing
    // both by then.
    model.SetEventSink([&](Event, int id) {
        seen.emplace_back(id, model.Text(id == kFolderEdit ? kExtensionEdit : kFolderEdit));
    });
    // SetText alone raises its event at once, so writing the edits one by one that way would show
    // the folder's handler an empty extension. Push has to write both before it raises either
    // event.
    dx.Push();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<int, std::string>{kFolderEdit, "txt"}))
        << "the folder's handler already sees the pushed extension";
    EXPECT_EQ(seen[1].first, kExtensionEdit);
    EXPECT_EQ(model.Limit(kFolderEdit), 500u);

    seen.clear();
    // The folder still equals what its edit shows, so only the extension is written and raises an
    // event.
    extension = "log";
    dx.Push();
    ASSERT_EQ(seen.size(), 1u) << "an unchanged field raises nothing";
    EXPECT_EQ(seen[0].first, kExtensionEdit);
}

}  // namespace
}  // namespace morvane
