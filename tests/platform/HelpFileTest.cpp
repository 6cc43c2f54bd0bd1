// The help format the viewer reads, and the help files the program ships.
#include "HelpFile.h"

#include <gtest/gtest.h>

#include <string>

#include "PosixFileSystem.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

TEST(HelpFileTest, TopicsRunFromTheirLineToTheNextTopic) {
    // Text before the first topic is dropped, and CRLF becomes a plain newline. Blank lines around
    // a topic's text are trimmed, while those inside it stay.
    const std::vector<HelpTopic> topics = ParseHelpTopics(
        "\xEF\xBB\xBFnotes for the writer\n"
        "#topic 1 はじめに\r\n"
        "\r\n"
        "first line\r\n"
        "\r\n"
        "second line\r\n"
        "\n"
        "#topic  12   二つ目 の題\n"
        "#topicx 3 not a topic\n"
        "#topic 0 not a topic either\n"
        "#topic 2\n"
        "#topic 12 taken twice: ignored with its text\n"
        "lost\n");
    // Contexts 1, 12 and 2 remain, in file order. Lines that only resemble a topic line, such as
    // the one with context 0, stay in the text of topic 12.
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[0].context, 1);
    EXPECT_EQ(topics[0].title, "はじめに");
    EXPECT_EQ(topics[0].text, "first line\n\nsecond line");
    EXPECT_EQ(topics[1].context, 12);
    EXPECT_EQ(topics[1].title, "二つ目 の題");
    EXPECT_EQ(topics[1].text, "#topicx 3 not a topic\n#topic 0 not a topic either");
    EXPECT_EQ(topics[2].context, 2);
    EXPECT_EQ(topics[2].title, "");
    // Shows that the text under the repeated topic 12 is not added to the topic before it.
    EXPECT_EQ(topics[2].text, "");

    // The result points into the vector passed in, so it is valid only as long as that vector is
    // unchanged.
    EXPECT_EQ(FindHelpTopic(topics, 12), &topics[1]);
    EXPECT_EQ(FindHelpTopic(topics, 3), nullptr);
    EXPECT_TRUE(ParseHelpTopics("no topics at all\n").empty());
}

TEST(HelpFileTest, LinksTakeTheirWordsOrTheTopicsTitle) {
    // Only context 5 has a title to lend. A link to 9 without words of its own shows its number
    // instead.
    const std::vector<HelpTopic> topics = ParseHelpTopics("#topic 5 連番名変換\n");
    struct Row {
        const char* text;
        std::vector<std::pair<std::string, int>> spans;  // link 0: plain text
    };
    // What is no link stays as plain text, joined with its neighbours into one span. In "[[a [[5]]
    // b" the first brackets are text, so the spans are "[[a ", the link to 5 and " b".
    const Row rows[] = {
        {"see [[5]].", {{"see ", 0}, {"連番名変換", 5}, {".", 0}}},
        {"[[5|here]][[9]]", {{"here", 5}, {"9", 9}}},
        {"[[x]] and [[5 and ]]", {{"[[x]] and [[5 and ]]", 0}}},
        {"open [[5", {{"open [[5", 0}}},
        {"", {}},
        // A "[[" inside words that are no link, then a link closed by the same "]]".
        {"[[a [[5]] b", {{"[[a ", 0}, {"連番名変換", 5}, {" b", 0}}},
        {"[[[[5]]", {{"[[", 0}, {"連番名変換", 5}}},
        {"[[x]] [[5]] [[y]] [[9|z]]", {{"[[x]] ", 0}, {"連番名変換", 5}, {" [[y]] ", 0}, {"z", 9}}},
        {"]] [[5]] ]]", {{"]] ", 0}, {"連番名変換", 5}, {" ]]", 0}}},
        {"[[5]][[", {{"連番名変換", 5}, {"[[", 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::vector<std::pair<std::string, int>> spans;
        for (const HelpSpan& span : SplitHelpLinks(row.text, topics)) {
            // 0 can stand for no link because a topic line with context 0 is not accepted.
            spans.emplace_back(span.text, span.link.value_or(0));
        }
        EXPECT_EQ(spans, row.spans);
    }
}

// A damaged or foreign file: many topics with one context, and a megabyte of brackets
// that never close, read whole.
TEST(HelpFileTest, LargeDamagedFilesReadWhole) {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        // i % 7 + 1 runs through contexts 1 to 7, so the first seven topics, t0 to t6, are kept
        // and the other 19993 are dropped as repeats.
        text += "#topic " + std::to_string(i % 7 + 1) + " t" + std::to_string(i) + "\nline\n";
    }
    const std::vector<HelpTopic> topics = ParseHelpTopics(text);
    ASSERT_EQ(topics.size(), 7u);
    EXPECT_EQ(topics[0].title, "t0");
    EXPECT_EQ(topics[6].title, "t6");

    std::string brackets;
    // 1 << 19 pairs make 1048576 bytes. Searching anew for a closing pair at each opening would
    // take time growing with the square of that.
    for (int i = 0; i < 1 << 19; ++i) {
        brackets += "[[";
    }
    // The one link at the end must still be found, with all brackets before it in a single span.
    std::vector<HelpSpan> spans = SplitHelpLinks(brackets + "[[5]]", topics);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].text, brackets);
    EXPECT_EQ(spans[1].link, 5);
    spans = SplitHelpLinks(brackets, topics);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].text.size(), brackets.size());
}

TEST(HelpFileTest, ContentsHoldHeadingsAndTopicsByLevel) {
    // Lines starting with a colon are settings, and unknown ones are skipped like blank or
    // malformed lines. An entry is split at its last "=" and only if a number follows: "a=b=3"
    // gives the name "a=b" and context 3, while "名前=ID_NAME" stays whole.
    const HelpContents contents = ParseHelpContents(
        ":Base MORVANE.HLP\r\n"
        ":Title Morvane ヘルプ\n"
        ":Index ignored\n"
        "1 はじめに\n"
        "2 使い方=1\n"
        "\n"
        "2 a=b=3\n"
        "3 名前=ID_NAME\n"
        "x not an entry\n");
    EXPECT_EQ(contents.base, "MORVANE.HLP");
    EXPECT_EQ(contents.title, "Morvane ヘルプ");
    ASSERT_EQ(contents.entries.size(), 4u);
    EXPECT_EQ(contents.entries[0].level, 1);
    EXPECT_EQ(contents.entries[0].name, "はじめに");
    // An entry without a context is a heading and opens no topic.
    EXPECT_FALSE(contents.entries[0].context);
    EXPECT_EQ(contents.entries[1].level, 2);
    EXPECT_EQ(contents.entries[1].name, "使い方");
    EXPECT_EQ(contents.entries[1].context, 1);
    EXPECT_EQ(contents.entries[2].name, "a=b");
    EXPECT_EQ(contents.entries[2].context, 3);
    EXPECT_EQ(contents.entries[3].name, "名前=ID_NAME");
    EXPECT_FALSE(contents.entries[3].context);
}

// What the viewer refuses to show instead of garbage.
TEST(HelpFileTest, OnlyUtf8TextIsHelpText) {
    struct Row {
        const char* what;
        std::string bytes;
        bool help;
    };
    // Rows with a NUL byte give their length, or the string would end there and the byte would go
    // untested. Tab and form feed are allowed, other control bytes shown here are not. A byte
    // order mark with nothing after it counts as empty.
    const Row rows[] = {
        {"the program's help", "#topic 1 はじめに\r\n本文\tタブ\f\n", true},
        {"with a byte order mark", "\xEF\xBB\xBF#topic 1 x\n", true},
        {"empty", "", false},
        {"a byte order mark alone", "\xEF\xBB\xBF", false},
        {"a Windows help file of another program", std::string("?_\x03\0\x10\0\0\0", 8), false},
        {"a NUL byte in text", std::string("#topic 1 x\n\0", 12), false},
        {"an escape byte", "#topic 1 x\n\x1B[0m", false},
        {"Shift-JIS text", "#topic 1 \x82\xCD\x82\xB6\x82\xDF\x82\xC9\n", false},
        {"a surrogate spelled in UTF-8", "#topic 1 \xED\xA0\x80\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(IsHelpText(row.bytes), row.help);
    }
}

TEST(HelpFileTest, TheContentsFileHasTheHelpFilesNameInAnyCase) {
    TempDir folder;
    PosixFileSystem fs;
    folder.MakeFile("MORVANE.HLP");
    folder.MakeFile("Morvane.cnt.bak");
    folder.MakeFile("other.cnt");
    // Neither a longer name that merely begins with "Morvane.cnt" nor another program's contents
    // file will do.
    EXPECT_EQ(FindContentsFile(fs, folder / "MORVANE.HLP"), std::nullopt);
    folder.MakeFile("Morvane.cnt");
    EXPECT_EQ(FindContentsFile(fs, folder / "MORVANE.HLP"), folder / "Morvane.cnt");
    // No "other.hlp" was made: the match goes by the name alone, and the help file need not exist.
    EXPECT_EQ(FindContentsFile(fs, folder / "other.hlp"), folder / "other.cnt");
}

}  // namespace
}  // namespace morvane::test
