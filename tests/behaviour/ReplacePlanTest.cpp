// The plan of a find-and-replace run, made through the rule table on real folders: which
// entries it renames, leaves or passes over, and where it stops (a collision, a search
// that does not compile or gives up at its limits).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform.h"
#include "RunPlan.h"
#include "TempDir.h"
#include "UnopenedFolder.h"

namespace morvane::test {
namespace {

// Checks the plan of a replace run against a table of cases, each holding a folder's entries, the
// options and the steps expected. The fixture makes the file entries on disk, passes the planner
// every entry's text with its file flag, and returns the finished plan. The single parameterised
// test compares that plan with the steps by index, so a case lists one step per entry in the same
// order. Cases that hold on one system only are skipped on the other.
struct Entry {
    std::string text;
    // False makes the entry a line of the list alone: nothing is created on disk for it.
    bool isFile = true;
};

// One row of the plan: the entry's new name (empty where the run forms none) and action.
struct Step {
    std::string newName;
    PlanAction action;
};

struct PlanCase {
    // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    const char* what;
    ReplaceOptions options;
    std::vector<Entry> entries;
    std::vector<Step> steps;
    // Counts the Rename steps only; an entry that ends the run as Duplicate, Exists or InvalidName
    // is not in it.
    int renamed;
    On on = On::Both;
};

ReplaceOptions Literal(std::string find, std::string replacement) {
    ReplaceOptions options;
    options.findText = std::move(find);
    options.replacement = std::move(replacement);
    return options;
}

ReplaceOptions Regex(std::string find, std::string replacement) {
    ReplaceOptions options = Literal(std::move(find), std::move(replacement));
    options.regex = true;
    return options;
}

// The search text stays empty, so whatever changes in a name comes from the fixes.
ReplaceOptions FixesOnly(CharacterFixes fixes) {
    ReplaceOptions options;
    options.fixes = fixes;
    return options;
}

// Takes the options by value so that it can wrap another builder, as in IgnoringCase(Regex(...)).
ReplaceOptions IgnoringCase(ReplaceOptions options) {
    options.ignoreCase = true;
    return options;
}

constexpr CharacterFixes kAscii{false, true, false, false};
// The search sees the base, 40 times 'a' and then '!', so (a+)+$ can never reach its end and tries
// the splits of the run, 2^39 from the first 'a' alone. It has to stand above kCases, which copies
// it during initialisation.
const std::string kPathological = std::string(40, 'a') + "!.txt";

// A collision or a failed search ends the plan: the entries after it are NotReached and have no
// name. A Duplicate or Exists step still shows the name that collided, as when a1 and a2 both lose
// their digit and the second a.txt is the Duplicate; an InvalidName step has none.
const PlanCase kCases[] = {
    {"ALiteralSearch",
     "a literal search renames the files it finds in and leaves the others",
     Literal("IMG_", ""),
     {{"IMG_001.jpg"}, {"IMG_002.jpg"}, {"other.jpg"}},
     {{"001.jpg", PlanAction::Rename},
      {"002.jpg", PlanAction::Rename},
      {"other.jpg", PlanAction::Unchanged}},
     2},
    {"FoldersAndPassedOverEntries",
     "folders, the back entry and drives are passed over, as are '[' entries",
     Literal("コピー", "写し"),
     {{"<<ﾌｫﾙﾀﾞ>> ..", false},
      {"<<ﾌｫﾙﾀﾞ>> コピー", false},
      {"[コピー].txt"},
      {"メモのコピー.txt"},
      {"C ドライブ", false}},
     {{"", PlanAction::PassOver},
      {"", PlanAction::PassOver},
      {"", PlanAction::PassOver},
      {"メモの写し.txt", PlanAction::Rename},
      {"", PlanAction::PassOver}},
     1},
    {"RegexGroupsAnchorsAndCase",
     "a regular expression with groups and anchors, its case ignored",
     IgnoringCase(Regex("^img_(\\d+)$", "写真$1")),
     {{"IMG_7.png"}, {"img_8.png"}, {"xIMG_9.png"}},
     {{"写真7.png", PlanAction::Rename},
      {"写真8.png", PlanAction::Rename},
      {"xIMG_9.png", PlanAction::Unchanged}},
     2},
    {"NameNotUtf8",
     "a name that is not UTF-8 is left exactly as it is",
     Literal("a", "b"),
     {{"a\xff.txt"}, {"a.txt"}},
     {{"a\xff.txt", PlanAction::Unchanged}, {"b.txt", PlanAction::Rename}},
     1,
     On::Linux},
    {"TwoEntriesOneName",
     "two entries would get one name",
     Regex("\\d", ""),
     {{"a1.txt"}, {"a2.txt"}, {"b.txt"}},
     {{"a.txt", PlanAction::Rename},
      {"a.txt", PlanAction::Duplicate},
      {"", PlanAction::NotReached}},
     1},
    {"NameTaken",
     "a name taken by a file the run leaves",
     Literal("-old", ""),
     {{"a-old.txt"}, {"a.txt"}},
     {{"a.txt", PlanAction::Exists}, {"", PlanAction::NotReached}},
     0},
    {"IdenticalOnlyAfterAFix",
     "two names identical only after a fix",
     FixesOnly(kAscii),
     {{"ＩＭＧ１.txt"}, {"IＭG1.txt"}},
     {{"IMG1.txt", PlanAction::Rename}, {"IMG1.txt", PlanAction::Duplicate}},
     1},
    {"InvalidPattern",
     "a search that does not compile stops at the first file",
     Regex("a(b", "x"),
     {{"<<ﾌｫﾙﾀﾞ>> sub", false}, {"ab.txt"}, {"c.txt"}},
     {{"", PlanAction::PassOver}, {"", PlanAction::InvalidName}, {"", PlanAction::NotReached}},
     0},
    {"PatternAtItsLimit",
     "a search that gives up at its limits stops at that name",
     Regex("(a+)+$", "x"),
     {{"aaa.txt"}, {kPathological}, {"b.txt"}},
     {{"x.txt", PlanAction::Rename}, {"", PlanAction::InvalidName}, {"", PlanAction::NotReached}},
     1},
};

class ReplacePlanTest : public ::testing::TestWithParam<PlanCase> {
  protected:
    // The rule goes to the planner by address and is a local here, so the plan has to be taken
    // before this method returns; only the plan leaves it.
    RunPlan PlanOf(const PlanCase& c) {
        std::vector<std::string> texts;
        std::vector<bool> isFile;
        for (const Entry& entry : c.entries) {
            texts.push_back(entry.text);
            isFile.push_back(entry.isFile);
            if (entry.isFile) {
                // Files have to exist because the planner also gets the opened folder, not just
                // the texts.
                m_work.MakeFile(entry.text);
            }
        }
        const ReplaceRule replace(c.options);
        RunInputs inputs;
        inputs.replace = &replace;
        const PlanSource source{RuleOf(RunKind::Replace), inputs, 1, texts, isFile};
        const std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_work.Path()));
        return RunPlanner(source, *folder, m_fs.Paths(), Passage::Direct).TakePlan();
    }

    TempDir m_work;
    NativeFileSystem m_fs;
};

TEST_P(ReplacePlanTest, PlansEachEntry) {
    const PlanCase& c = GetParam();
    SCOPED_TRACE(c.what);
    // Comes before PlanOf, which would otherwise try to create names such as the one with the byte
    // 0xFF on a system the case is not meant for.
    if (!HoldsHere(c.on)) {
        GTEST_SKIP() << "holds on the other system";
    }
    const RunPlan plan = PlanOf(c);
    // Fatal, because the loop below indexes the plan by the number of expected steps.
    ASSERT_EQ(plan.entries.size(), c.steps.size());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(c.entries[i].text);
        EXPECT_EQ(plan.entries[i].newName, c.steps[i].newName);
        EXPECT_EQ(plan.entries[i].action, c.steps[i].action);
    }
    EXPECT_EQ(plan.renamed, c.renamed);
    m_work.Clear();
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplacePlanTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlanCase>& info) {
                             return std::string(info.param.name);
                         });

// A long list's files are looked at many at a time, ahead of the plan: each file must
// still be planned with what was read of it, however the plan comes to it (at once, in
// slices, again from an entry the user declined). Read-only files, asked about, lie on
// both sides of where each look ends; entries the plan passes over lie between.
TEST(ReplacePlanLookAheadTest, EachFileOfALongListIsPlannedWithItsOwnFacts) {
    TempDir work;
    NativeFileSystem fs;
    constexpr std::size_t kEntries = 5000;
    const std::set<std::size_t> readOnly = {0, 1, 1023, 1024, 1025, 3071, 3072, 3073, 4999};
    const std::set<std::size_t> passedOver = {2, 1022, 3070};
    std::vector<std::string> texts;
    std::vector<bool> isFile;
    for (std::size_t i = 0; i < kEntries; ++i) {
        if (passedOver.count(i) != 0) {
            texts.push_back("[e" + std::to_string(i) + "]");
            isFile.push_back(false);
            continue;
        }
        texts.push_back("e" + std::to_string(i) + ".txt");
        isFile.push_back(true);
        const std::string path = work.MakeFile(texts.back());
        if (readOnly.count(i) != 0) {
            ASSERT_FALSE(fs.SetAttributes(path, kAttrReadOnly | kAttrArchive));
        }
    }
    const ReplaceRule replace(Literal("e", "f"));
    RunInputs inputs;
    inputs.replace = &replace;
    const PlanSource source{RuleOf(RunKind::Replace), inputs, 1, texts, isFile};
    const std::unique_ptr<IFolder> folder = FolderOrUnopened(fs.OpenFolder(work.Path()));

    const auto expectPlan = [&](const RunPlan& plan, std::size_t declined) {
        ASSERT_EQ(plan.entries.size(), kEntries);
        EXPECT_EQ(plan.stopIndex, -1);
        for (std::size_t i = 0; i < kEntries; ++i) {
            SCOPED_TRACE(texts[i]);
            const PlannedEntry& entry = plan.entries[i];
            if (passedOver.count(i) != 0) {
                EXPECT_EQ(entry.action, PlanAction::PassOver);
            } else if (i == declined) {
                EXPECT_EQ(entry.action, PlanAction::Declined);
            } else {
                EXPECT_EQ(entry.newName, "f" + std::to_string(i) + ".txt");
                EXPECT_EQ(entry.action,
                          readOnly.count(i) != 0 ? PlanAction::Ask : PlanAction::Rename);
            }
        }
    };
    constexpr std::size_t kNone = kEntries;
    RunPlanner atOnce(source, *folder, fs.Paths(), Passage::Direct);
    expectPlan(atOnce.Plan(), kNone);
    atOnce.Decline(3072);
    expectPlan(atOnce.Plan(), 3072);

    RunPlanner inSlices(source, *folder, fs.Paths(), InSlices{});
    while (!inSlices.PlanSlice(700)) {
    }
    expectPlan(inSlices.Plan(), kNone);
}

}  // namespace
}  // namespace morvane::test
