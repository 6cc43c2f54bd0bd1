// morvane-cli as a user runs it: the built program on real temporary folders, its output,
// its exit status and the files afterwards. Its standard input is never a terminal here,
// so no run may wait for an answer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "OrdinaryUser.h"
#include "ProgramRun.h"
#include "RenameRunFixture.h"

namespace morvane::test {
namespace {

using Names = std::vector<std::string>;
using Answer = ProgramAnswer;
using Input = ProgramInput;

// The built program; under Wine its path is on the drive that maps the whole host.
std::string CliProgram() {
    std::string path = MORVANE_CLI_PROGRAM;
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') {
        std::replace(path.begin(), path.end(), '/', '\\');
        path = "Z:" + path;
    }
#endif
    return path;
}

// The program's state folder under stateHome, as the system names the user's state;
// the locale in LC_ALL, the variable read first.
Answer RunCli(const std::vector<std::string>& args, const std::string& stateHome,
              const std::string& outFolder, const Input& input = {},
              const std::string& locale = "C") {
    const std::map<std::string, std::string> environment{
#ifdef _WIN32
        {"LOCALAPPDATA", stateHome},
#else
        {"XDG_STATE_HOME", stateHome},
#endif
        {"LC_ALL", locale},
        {"LC_MESSAGES", ""},
        {"LANG", ""},
    };
    return RunProgram(CliProgram(), args, environment, outFolder, input);
}

class CliProgramTest : public RenameRunTest {
  protected:
#ifdef _WIN32
    // Where the program finds the state folder under LOCALAPPDATA.
    CliProgramTest() {
        m_system.stateFolder = m_state / "Morvane";
    }
#endif
    Answer Cli(std::vector<std::string> args, const Input& input = {},
               const std::string& locale = "C") {
        return RunCli(args, m_state.Path(), m_out.Path(), input, locale);
    }
    std::string Work() const {
        return m_work.Path();
    }

    TempDir m_out;  // the program's output, apart from the folder worked on
};

const std::string kDone = "個のファイル名変更が終了しました\n";

// The system's words for a failure, as the program says them in the "C" locale it runs
// in here.
#ifdef _WIN32
std::string CauseText(std::error_code error) {
    return NativeSystem().ErrorText(error);
}
#else
std::string CauseText(std::error_code error) {
    return NativeSystem("C").ErrorText(error);
}
#endif

// What the system says when folder cannot be opened.
std::string OpenErrorText(const std::string& folder) {
    NativeFileSystem fileSystem;
    return CauseText(fileSystem.OpenFolder(folder).Error());
}

// The failed-rename box's text, as the program prints it.
std::string FailedText(const Cause& cause) {
    return "ファイル名変更に失敗しました\n\n・リストを更新してみてください\n・"
           "変更後のファイル名を変えてみてください\n・ファイル名には使用できない文字"
           "もあります\n・ファイル名は重複できません\n・原因：" +
           CauseText(cause.Here());
}

// Each rule's dry run prints the plan and renames nothing; --apply renames as the plan
// said, through the same run as the window's.
TEST_F(CliProgramTest, EachRulePlansThenAppliesThePlan) {
    struct Row {
        const char* what;
        Names files;
        std::vector<std::string> args;
        std::string plan;
        int done;
        Names after;
    };
    const Row rows[] = {
        {"serial",
         {"b.JPG", "a.jpg", "c.txt"},
         {"serial", "", "--ext", "jpg", "--name", "p", "--digits", "2", "--start", "7"},
         "a.jpg\tp07.jpg\t変更\nb.JPG\tp08.jpg\t変更\n2 個のファイル名を変更します\n",
         2,
         {"c.txt", "p07.jpg", "p08.jpg"}},
        {"extension",
         {"a.txt", "b.c.txt", "d.jpg"},
         {"extension", "", "--ext", "txt", "--to", "log"},
         "a.txt\ta.log\t変更\nb.c.txt\tb.c.log\t変更\n2 個のファイル名を変更します\n",
         2,
         {"a.log", "b.c.log", "d.jpg"}},
        {"upper",
         {"a.txt", "B.TXT"},
         {"upper", "", "--ext", "txt"},
         "a.txt\tA.TXT\t変更\nB.TXT\tB.TXT\t変更なし\n1 個のファイル名を変更します\n",
         2,
         {"A.TXT", "B.TXT"}},
        {"lower",
         {"A.TXT", "写真Ab.txt"},
         {"lower", "", "--ext", "txt"},
         "A.TXT\ta.txt\t変更\n写真Ab.txt\t写真ab.txt\t変更\n2 個のファイル名を変更します\n",
         2,
         {"a.txt", "写真ab.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_work.Clear();
        for (const std::string& file : row.files) {
            m_work.MakeFile(file, file);
        }
        std::vector<std::string> args = row.args;
        args[1] = Work();
        Names before = row.files;
        std::sort(before.begin(), before.end());

        const Answer dry = Cli(args);
        EXPECT_EQ(dry.status, 0);
        EXPECT_EQ(dry.out, row.plan);
        EXPECT_EQ(dry.err, "");
        EXPECT_EQ(m_work.Names(), before);

        args.push_back("--apply");
        const Answer applied = Cli(args);
        EXPECT_EQ(applied.status, 0);
        EXPECT_EQ(applied.out, std::to_string(row.done) + kDone);
        EXPECT_EQ(applied.err, "");
        EXPECT_EQ(m_work.Names(), row.after);
    }
}

// Find and replace over every name of the folder without --ext, through the same rule as
// the window's dialog; a search that does not compile is bad input.
TEST_F(CliProgramTest, ReplaceFindsAndReplacesInTheNames) {
    m_work.MakeFile("IMG_1.jpg", "1");
    m_work.MakeFile("IMG_2.JPG", "2");
    m_work.MakeFile("notes.txt", "n");
    const std::vector<std::string> args{"replace",   Work(),  "--find",       "img_",
                                        "--replace", "trip-", "--ignore-case"};
    const Answer dry = Cli(args);
    EXPECT_EQ(dry.status, 0);
    // Every name is the whole list, its back entry passed over as the window passes it.
    EXPECT_EQ(dry.out,
              "< ← 戻る >\t\tスキップ\n"
              "IMG_1.jpg\ttrip-1.jpg\t変更\n"
              "IMG_2.JPG\ttrip-2.JPG\t変更\n"
              "notes.txt\tnotes.txt\t変更なし\n"
              "2 個のファイル名を変更します\n");
    std::vector<std::string> apply = args;
    apply.push_back("--apply");
    const Answer applied = Cli(apply);
    EXPECT_EQ(applied.status, 0);
    // Like the window, the files renamed: not the back entry nor the name left as it was.
    EXPECT_EQ(applied.out, "2" + kDone);
    EXPECT_EQ(m_work.Names(), (Names{"notes.txt", "trip-1.jpg", "trip-2.JPG"}));
    EXPECT_EQ(m_work.Read("trip-2.JPG"), "2");
}

// A search that does not compile, or a replace with nothing to do, is bad input and
// touches nothing.
TEST_F(CliProgramTest, ReplaceRefusesABadPatternOrNothingToDo) {
    m_work.MakeFile("IMG_1.jpg", "1");
    const Answer bad = Cli({"replace", Work(), "--find", "(", "--regex"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "morvane-cli: 「検索する文字列」を正規表現として読めません\n");
    const Answer nothing = Cli({"replace", Work()});
    EXPECT_EQ(nothing.status, 2);
    EXPECT_EQ(nothing.err, "morvane-cli: replace needs --find or a character fix\n");
    EXPECT_EQ(m_work.Names(), (Names{"IMG_1.jpg"}));
}

// Bad input is told in one line with the window's words, exit status 2, and nothing is
// touched.
TEST_F(CliProgramTest, RefusesBadInputWithTheWindowsWords) {
    m_work.MakeFile("a.jpg");
    m_work.MakeFile("b.jpg");
    m_work.MakeFile("c.jpg");
    const std::string empty = m_work.MakeFolder("empty");
    struct Row {
        const char* what;
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<std::string> serial{"serial", Work(), "--ext", "jpg", "--name", "p"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = serial;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const Row rows[] = {
        {"no command", {}, "a command is missing (try --help)"},
        {"an unknown command", {"rename", Work()}, "unknown command: rename"},
        {"an unknown option", with({"--verbose"}), "unknown option: --verbose"},
        {"an option the rule takes not", with({"--to", "png"}), "serial takes no --to"},
        {"an option without its value", with({"--digits"}), "--digits needs a value"},
        {"an unknown order", with({"--order", "date"}),
         "--order: unknown order: date (name, natural, modified, taken, size)"},
        {"no folder", {"upper", "--ext", "jpg"}, "the folder is missing"},
        {"an empty folder",
         {"upper", "", "--ext", "jpg"},
         "「変更先のフォルダ」を入力してください"},
        {"no extension", {"upper", Work()}, "「変更するファイルの拡張子」を入力してください"},
        {"no new name",
         {"serial", Work(), "--ext", "jpg"},
         "「変更後のファイル名」を入力してください"},
        {"an empty start number", with({"--start", ""}), "「連番の開始番号」を入力してください"},
        {"a start number not digits", with({"--start", "1a"}),
         "「連番の開始番号」には整数値のみ入力してください"},
        {"empty digits", with({"--digits", ""}), "「連番のケタ数」を入力してください"},
        {"digits out of range", with({"--digits", "6"}),
         "「連番のケタ数」に不正な値が入力されています"},
        {"nothing to rename",
         {"upper", empty, "--ext", "jpg"},
         "変更できるファイルがありません。ファイルのパス、拡張子を確認してください。"},
        {"a start number too large", with({"--digits", "2", "--start", "100"}),
         "連番開始番号とケタ数の組み合わせが不正です"},
        {"numbers that run out", with({"--digits", "1", "--start", "8"}),
         "この連番開始番号では変換中に連番がいっぱいになります"},
        {"no new extension",
         {"extension", Work(), "--ext", "jpg"},
         "「拡張子変換後の拡張子名」を入力してください"},
        {"a new name longer than its field", with({"--name", std::string(26, 'n')}),
         "--name: 25 文字以内で入力してください"},
        {"an extension longer than its field",
         {"upper", Work(), "--ext", "jpeg12"},
         "--ext: 5 文字以内で入力してください"},
        {"a folder that is none",
         {"upper", m_work / "none", "--ext", "jpg"},
         "フォルダが開けません: " + m_work / "none" + "（" + OpenErrorText(m_work / "none") + "）"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Answer answer = Cli(row.args);
        EXPECT_EQ(answer.status, 2);
        EXPECT_EQ(answer.out, "");
        EXPECT_EQ(answer.err, "morvane-cli: " + row.err + "\n");
        EXPECT_EQ(m_work.Names(), (Names{"a.jpg", "b.jpg", "c.jpg", "empty"}));
    }
}

// Where the plan stops, the dry run says where and why and ends with 1; --apply renames
// up to there, says why it stopped in the window's words, and ends with 1.
TEST_F(CliProgramTest, APlanThatStopsEndsWithOne) {
    m_work.MakeFile("a.txt", "a");
    m_work.MakeFile("b.txt", "b");
    m_work.MakeFile("b.log", "taken");
    const std::vector<std::string> args{"extension", Work(), "--ext", "txt", "--to", "log"};
    const Answer dry = Cli(args);
    EXPECT_EQ(dry.status, 1);
    EXPECT_EQ(dry.out,
              "a.txt\ta.log\t変更\n"
              "b.txt\tb.log\t既に存在します\n"
              "1 個のファイル名を変更したあと、2 行目の「b.txt」で止まります（既に存在します）\n");
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.log", "b.txt"}));

    std::vector<std::string> apply = args;
    apply.push_back("--apply");
    const Answer applied = Cli(apply);
    EXPECT_EQ(applied.status, 1);
    EXPECT_EQ(applied.out, "");
    EXPECT_EQ(applied.err, "morvane-cli: " + FailedText(kNameTaken) + "\n");
    EXPECT_EQ(m_work.Names(), (Names{"a.log", "b.log", "b.txt"}));
    EXPECT_EQ(m_work.Read("b.log"), "taken");
}

// A shift of names stops the direct run at a name the run itself frees; through
// temporary names it goes through.
TEST_F(CliProgramTest, AShiftGoesThroughTemporaryNames) {
    m_work.MakeFile("p1.jpg", "1");
    m_work.MakeFile("p2.jpg", "2");
    std::vector<std::string> args{"serial", Work(), "--ext", "jpg", "--name", "p", "--start", "2"};
    const Answer dry = Cli(args);
    EXPECT_EQ(dry.status, 1);
    EXPECT_NE(dry.out.find("一時的な名前を経由すれば、すべて変更できます"), std::string::npos)
        << dry.out;
    args.push_back("--via-temporary-names");
    EXPECT_EQ(Cli(args).status, 0);
    args.push_back("--apply");
    const Answer applied = Cli(args);
    EXPECT_EQ(applied.status, 0);
    EXPECT_EQ(applied.out, "2" + kDone);
    EXPECT_EQ(m_work.Names(), (Names{"p2.jpg", "p3.jpg"}));
    EXPECT_EQ(m_work.Read("p3.jpg"), "2");
}

// A long run draws its progress only on a terminal: into a file nothing but the outcome.
TEST_F(CliProgramTest, ALongRunPrintsNoProgressIntoAFile) {
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i) {
        m_work.MakeFile("f" + std::to_string(i) + ".dat");
    }
    const Answer applied = Cli({"serial", Work(), "--ext", "dat", "--name", "n", "--digits", "4",
                                "--start", "1", "--apply"});
    EXPECT_EQ(applied.status, 0);
    EXPECT_EQ(applied.out, std::to_string(kFiles) + kDone);
    EXPECT_EQ(applied.err, "");
    EXPECT_TRUE(m_work.Exists("n1500.dat"));
}

// The order chosen numbers the files: by size, and reversed.
TEST_F(CliProgramTest, TheOrderNumbersTheFiles) {
    m_work.MakeFile("a.jpg", "xxx");
    m_work.MakeFile("b.jpg", "x");
    m_work.MakeFile("c.jpg", "xx");
    const Answer bySize = Cli({"serial", Work(), "--ext", "jpg", "--name", "p", "--start", "1",
                               "--order", "size", "--reverse", "--apply"});
    EXPECT_EQ(bySize.status, 0);
    EXPECT_EQ(m_work.Read("p1.jpg"), "xxx");
    EXPECT_EQ(m_work.Read("p2.jpg"), "xx");
    EXPECT_EQ(m_work.Read("p3.jpg"), "x");
}

#ifndef _WIN32
// Names on Windows are UTF-16 and always valid UTF-8 here.
// JSON lines for scripts, and the fields of -0 as their bytes.
TEST_F(CliProgramTest, PrintsJsonLinesAndNulSeparatedFields) {
    m_work.MakeFile("a.txt");
    m_work.MakeFile("b\\\"q\xff.txt");
    const Answer json = Cli({"upper", Work(), "--ext", "txt", "--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out,
              "{\"type\":\"step\",\"index\":0,\"old\":\"a.txt\",\"new\":\"A.TXT\",\"action\":"
              "\"rename\",\"asks\":false,\"number\":0,\"words\":\"変更\"}\n"
              "{\"type\":\"step\",\"index\":1,\"old\":\"b\\\\\\\\\\\"q\\\\xff.txt\",\"old_hex\":"
              "\"625c2271ff2e747874\",\"new\":\"B\\\\\\\\\\\"Q\\\\xff.TXT\",\"new_hex\":"
              "\"425c2251ff2e545854\",\"action\":\"rename\",\"asks\":false,\"number\":0,"
              "\"words\":\"変更\"}\n"
              "{\"type\":\"plan\",\"entries\":2,\"renamed\":2,\"stop\":null,"
              "\"stops_at_own_name\":false,\"temporary_names_go_through\":false,"
              "\"summary\":\"2 個のファイル名を変更します\"}\n");
    const Answer applied = Cli({"upper", Work(), "--ext", "txt", "--json", "--apply"});
    EXPECT_EQ(applied.status, 0);
    EXPECT_EQ(applied.out, "{\"type\":\"result\",\"completed\":true,\"done\":2,\"declined\":0}\n");
    EXPECT_EQ(m_work.Names(), (Names{"A.TXT", "B\\\"Q\xff.TXT"}));

    const Answer nul = Cli({"lower", Work(), "--ext", "txt", "-0"});
    EXPECT_EQ(nul.status, 0);
    EXPECT_EQ(nul.out,
              std::string("A.TXT\0a.txt\0rename\0B\\\"Q\xff.TXT\0b\\\"q\xff.txt\0rename\0", 46));
}

// A name that is not valid UTF-8 is printed escaped and renamed as its bytes.
TEST_F(CliProgramTest, NamesThatAreNotUtf8AreEscapedAndKept) {
    m_work.MakeFile("caf\xe9 1.txt", "1");
    m_work.MakeFile("tab\there.txt", "2");
    const Answer dry = Cli({"serial", Work(), "--ext", "txt", "--name", "n\xe9", "--start", "1"});
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(dry.out,
              "caf\\xe9 1.txt\tn\\xe91.txt\t変更\n"
              "tab\\x09here.txt\tn\\xe92.txt\t変更\n"
              "2 個のファイル名を変更します\n");
    const Answer applied =
        Cli({"serial", Work(), "--ext", "txt", "--name", "n\xe9", "--start", "1", "--apply"});
    EXPECT_EQ(applied.status, 0);
    EXPECT_EQ(m_work.Names(), (Names{"n\xe9"
                                     "1.txt",
                                     "n\xe9"
                                     "2.txt"}));
    EXPECT_EQ(m_work.Read("n\xe9"
                          "1.txt"),
              "1");
}
#endif

// A read-only file keeps its name unless --yes answers the question; a pipe on the input
// is never read for an answer, so the program never waits. For root and for an ordinary
// user alike.
TEST_F(CliProgramTest, AReadOnlyFileIsRenamedOnlyWithYes) {
    const std::string out = m_out.Path();
    const std::string state = m_state.Path();
    auto body = [&] {
        m_work.MakeFile("a.txt");
        const std::string locked = m_work.MakeFile("b.txt");
        ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
        const Input yesOnAPipe{true, "y\ny\n"};
        const Answer declined =
            RunCli({"upper", Work(), "--ext", "txt", "--apply"}, state, out, yesOnAPipe);
        EXPECT_EQ(declined.status, 0);
        EXPECT_EQ(declined.out, "1" + kDone);
        EXPECT_EQ(declined.err, "morvane-cli: " + locked +
                                    " は読み取り専用ファイルです。\n名前を変更しますか？ → "
                                    "いいえ（--yes で変更します）\n");
        EXPECT_EQ(m_work.Names(), (Names{"A.TXT", "b.txt"}));

        const Answer yes =
            RunCli({"upper", Work(), "--ext", "txt", "--apply", "--yes"}, state, out);
        EXPECT_EQ(yes.status, 0);
        EXPECT_EQ(yes.out, "2" + kDone);
        EXPECT_EQ(yes.err, "");
        EXPECT_EQ(m_work.Names(), (Names{"A.TXT", "B.TXT"}));
    };
    auto freshStart = [&] {
        m_work.Clear();
        m_out.Clear();
        m_state.Clear();
    };
    test::RunAsEachUser(body, {m_work.Path(), out, state}, freshStart);
}

// One journal for both: a window run undone from the command line, and a command-line
// run undone in the window.
TEST_F(CliProgramTest, UndoIsSharedWithTheWindow) {
    m_work.MakeFile("a.txt", "a");
    m_work.MakeFile("b.txt", "b");
    Start();
    OpenFolder("txt");
    FillSerial("n", "1", "1");
    ExpectDone(2);
    Enter();
    ASSERT_EQ(m_work.Names(), (Names{"n1.txt", "n2.txt"}));

    const Answer look = Cli({"undo"});
    EXPECT_EQ(look.status, 0);
    EXPECT_NE(look.out.find("2 個のファイル名を元に戻せます"), std::string::npos) << look.out;
    EXPECT_EQ(m_work.Names(), (Names{"n1.txt", "n2.txt"}));
    const Answer undone = Cli({"undo", "--apply"});
    EXPECT_EQ(undone.status, 0);
    EXPECT_EQ(undone.out, "2 個のファイル名を元に戻しました\n");
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
    const Answer nothing = Cli({"undo", "--apply"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err, "morvane-cli: 元に戻せる名前変更はありません\n");

    ASSERT_EQ(Cli({"upper", Work(), "--ext", "txt", "--apply"}).status, 0);
    ASSERT_EQ(m_work.Names(), (Names{"A.TXT", "B.TXT"}));
    // The question names the run's folder and time, which the program took from the clock.
    const std::size_t boxesBefore = m_ws.Boxes().size();
    m_ws.AnswerAll("元に戻す", BoxKind::Question, BoxAnswer::Yes);
    m_ws.AnswerAll("元に戻す", BoxKind::Information, BoxAnswer::Ok);
    Window().RunCommand(res::kUndoCommand);
    EXPECT_EQ(m_work.Names(), (Names{"a.txt", "b.txt"}));
    ASSERT_EQ(m_ws.Boxes().size(), boxesBefore + 2);
    const std::string& question = m_ws.Boxes()[boxesBefore].text;
    EXPECT_EQ(question.rfind("フォルダ：" + Work() + "\n変更日時：", 0), 0u) << question;
    const std::string count = "\n\n2 個のファイル名を元に戻しますか？";
    EXPECT_EQ(question.substr(question.size() - std::min(question.size(), count.size())), count);
    EXPECT_EQ(m_ws.Boxes()[boxesBefore + 1].text, "2 個のファイル名を元に戻しました");
    EXPECT_TRUE(m_ws.AllExpectedShown());
}

// --help and --version in Japanese under a Japanese locale, in English otherwise.
TEST_F(CliProgramTest, HelpAndVersionSpeakTheLocalesLanguage) {
    const Answer english = Cli({"--help"});
    EXPECT_EQ(english.status, 0);
    EXPECT_EQ(english.out.rfind("Usage: morvane-cli COMMAND DIR [OPTIONS]\n", 0), 0u);
    const Answer japanese = Cli({"--help"}, {}, "ja_JP.UTF-8");
    EXPECT_EQ(japanese.out.rfind("使い方: morvane-cli コマンド フォルダ [オプション]\n", 0), 0u);
    for (const char* word :
         {"serial", "extension", "upper", "lower", "replace", "undo", "--find", "--regex", "--nfc",
          "--apply", "--yes", "--order", "--reverse", "--via-temporary-names", "--json", "-0"}) {
        EXPECT_NE(english.out.find(word), std::string::npos) << word;
        EXPECT_NE(japanese.out.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(Cli({"--version"}).out,
              std::string("morvane-cli ") + MORVANE_VERSION + "\nThe command line of Morvane\n");
    EXPECT_EQ(Cli({"--version"}, {}, "ja_JP.UTF-8").out,
              std::string("morvane-cli ") + MORVANE_VERSION + "\nMorvane のコマンドライン版\n");
    EXPECT_EQ(Cli({"upper", "--bad"}, {}, "ja_JP.UTF-8").err,
              "morvane-cli: 不明なオプションです: --bad\n");
}

}  // namespace
}  // namespace morvane::test
