// The command line: what each form of it asks for, and what the built program answers
// when no window is to open (it must answer without a display).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "PosixFileSystem.h"
#include "TempDir.h"

// Checks the command line at two levels. The first test hands argument lists, a current folder and
// a real file system to ReadCommandLine and compares the action, path and message it returns. The
// second starts the built program as a child process through RunProgram, which collects the exit
// status and both output streams in an Answer. The last looks at the usage text itself. The
// child's environment is derived from environ, declared here.
extern char** environ;

namespace morvane::test {
namespace {

using Action = CommandLine::Action;

// Ends the refusals about the form of the command line: too many paths, an unknown option, an
// empty argument. A path that is not found is reported without it.
const std::string kSeeUsage = "（使い方は morvane --help）";

TEST(CommandLineTest, ReadsEachFormAgainstTheCurrentFolder) {
    TempDir work;
    work.MakeFile("photos/a.JPG");
    work.MakeFile("caf\xe9.txt");  // not valid UTF-8
    work.MakeFile("-dash.txt");
    const std::string photos = work / "photos";
    // All three results are compared on every row, so the empty strings count too: a refusal must
    // leave path empty, and a start must leave message empty.
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string currentFolder;
        Action action;
        std::string path;     // Start
        std::string message;  // Refuse
    };
    // Where arguments conflict, the rows fix which one wins: "photos --help" shows the usage, but
    // "-x --help" is refused for -x. Paths come back absolute and tidied, so "./photos//./a.JPG/"
    // read in work gives work's photos/a.JPG. In a message, control bytes turn into "?"
    // ("a\nb\x1b" gives "a?b?"), while a byte that is merely not UTF-8 stays as typed.
    const Row rows[] = {
        // What to show.
        {"no argument", {}, work.Path(), Action::Start, "", ""},
        {"--help", {"--help"}, work.Path(), Action::ShowUsage, "", ""},
        {"--version", {"--version"}, work.Path(), Action::ShowVersion, "", ""},
        {"--help after a path", {"photos", "--help"}, work.Path(), Action::ShowUsage, "", ""},
        {"-h", {"-h"}, work.Path(), Action::ShowUsage, "", ""},
        {"-h after a path", {"photos", "-h"}, work.Path(), Action::ShowUsage, "", ""},
        // Paths.
        {"a folder", {photos}, "/", Action::Start, photos, ""},
        {"a file", {photos + "/a.JPG"}, "/", Action::Start, photos + "/a.JPG", ""},
        {"a relative file", {"photos/a.JPG"}, work.Path(), Action::Start, photos + "/a.JPG", ""},
        {"the current folder", {"."}, photos, Action::Start, photos, ""},
        {"dots and doubled slashes",
         {"./photos//./a.JPG/"},
         work.Path(),
         Action::Start,
         photos + "/a.JPG",
         ""},
        {"a name that is not valid UTF-8",
         {"caf\xe9.txt"},
         work.Path(),
         Action::Start,
         work / "caf\xe9.txt",
         ""},
        {"a path starting with - after --",
         {"--", "-dash.txt"},
         work.Path(),
         Action::Start,
         work / "-dash.txt",
         ""},
        {"-- alone", {"--"}, work.Path(), Action::Start, "", ""},
        // Refused.
        {"a missing path",
         {work / "none"},
         "/",
         Action::Refuse,
         "",
         "morvane: パスが見つかりません: " + work / "none"},
        {"a missing name not valid UTF-8",
         {"n\xe9"},
         work.Path(),
         Action::Refuse,
         "",
         "morvane: パスが見つかりません: n\xe9"},
        {"a control byte stays on one line",
         {"a\nb\x1b"},
         work.Path(),
         Action::Refuse,
         "",
         "morvane: パスが見つかりません: a?b?"},
        {"a relative path without a current folder",
         {"photos"},
         "",
         Action::Refuse,
         "",
         "morvane: パスが見つかりません: photos"},
        {"--help after -- is a path",
         {"--", "--help"},
         work.Path(),
         Action::Refuse,
         "",
         "morvane: パスが見つかりません: --help"},
        {"two arguments",
         {"photos", "photos/a.JPG"},
         work.Path(),
         Action::Refuse,
         "",
         "morvane: 開けるパスは一つだけです" + kSeeUsage},
        {"two arguments, one missing",
         {"photos", "none"},
         work.Path(),
         Action::Refuse,
         "",
         "morvane: 開けるパスは一つだけです" + kSeeUsage},
        {"an unknown option",
         {"--verbose"},
         work.Path(),
         Action::Refuse,
         "",
         "morvane: 不明なオプションです: --verbose" + kSeeUsage},
        {"an unknown short option",
         {"-v"},
         work.Path(),
         Action::Refuse,
         "",
         "morvane: 不明なオプションです: -v" + kSeeUsage},
        {"-h after -- is a path",
         {"--", "-h"},
         work.Path(),
         Action::Refuse,
         "",
         "morvane: パスが見つかりません: -h"},
        {"an unknown option before --help",
         {"-x", "--help"},
         work.Path(),
         Action::Refuse,
         "",
         "morvane: 不明なオプションです: -x" + kSeeUsage},
        {"an empty argument",
         {""},
         work.Path(),
         Action::Refuse,
         "",
         "morvane: パスが空です" + kSeeUsage},
    };
    PosixFileSystem fileSystem;
    // The current folder is passed in as text, so the rows never change the test process's own
    // folder.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CommandLine read = ReadCommandLine(row.args, row.currentFolder, fileSystem);
        EXPECT_EQ(read.action, row.action);
        EXPECT_EQ(read.path, row.path);
        EXPECT_EQ(read.message, row.message);
    }
}

// Keeps its defaults, -1 and two empty texts, when the child could not be started or waited for.
struct Answer {
    int status = -1;  // the exit status; -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

// Runs the built program in folder with no display at all: a program that tried to open
// a window would fail to reach the X server and abort instead of answering.
Answer RunProgram(const std::vector<std::string>& args, const TempDir& folder) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // With position 0, rfind matches at the start of the entry only: "DISPLAY=:0" is dropped,
        // while a variable that merely contains DISPLAY= further on is kept.
        if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            variable.rfind("QT_QPA_PLATFORM=", 0) != 0) {
            env.push_back(variable);
        }
    }
    // Any inherited value was dropped above, so this is the only entry of that name. Choosing xcb
    // makes an attempt to open a window need the X server that is not there.
    env.push_back("QT_QPA_PLATFORM=xcb");
    // These pointers lead into the strings held by env, so env must not grow or change from here
    // until execve. The same holds for argv and argvStrings below.
    std::vector<char*> envp;
    for (std::string& variable : env) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    // The program's path comes first because argv[0] is both the name the child sees and the file
    // execve runs. execve does not search PATH.
    std::vector<std::string> argvStrings{MORVANE_PROGRAM};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // Both paths are built before the fork, as are the argument and environment arrays, so the
    // child has only system calls left to make.
    const std::string outPath = folder / ".out";
    const std::string errPath = folder / ".err";

    const pid_t child = fork();
    if (child == 0) {
        // Every run in the same folder reuses these two files. O_TRUNC empties them, so a short
        // answer cannot end with the rest of an earlier, longer one.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The folder change lets relative arguments such as photos/none be read against the test
        // folder.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(folder.Path().c_str()) != 0) {
            // _exit skips the exit handlers and buffered output copied from the test process. No
            // row expects status 127, so a failed setup or a failed execve shows up as a wrong
            // status.
            _exit(127);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    Answer answer;
    int status = 0;
    // The fork is checked first: waitpid given -1 would wait for any child instead of this one.
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return answer;
    }
    // A child ended by a signal, as after an abort, has no exit status and is reported as -1,
    // which no row expects.
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after waitpid has returned, when the child has finished writing.
    answer.out = folder.Read(".out");
    answer.err = folder.Read(".err");
    return answer;
}

TEST(CommandLineProgramTest, AnswersWithoutAWindow) {
    TempDir work;
    work.MakeFile("photos/a.JPG");
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    // An answer goes to standard output with status 0, a refusal to standard error with status 2,
    // and the other stream must stay empty. The messages are those of ReadCommandLine plus a line
    // end. In the toolkit row, -platform must be refused by name rather than consumed as a setting
    // for the window toolkit.
    const Row rows[] = {
        {"--help", {"--help"}, 0, UsageText(), ""},
        {"-h", {"-h"}, 0, UsageText(), ""},
        {"--version", {"--version"}, 0, std::string("morvane ") + MORVANE_VERSION + "\n", ""},
        {"a missing path", {"photos/none"}, 2, "", "morvane: パスが見つかりません: photos/none\n"},
        {"a missing name not valid UTF-8",
         {"\xff\xfe"},
         2,
         "",
         "morvane: パスが見つかりません: \xff\xfe\n"},
        {"two arguments",
         {"photos", "photos/a.JPG"},
         2,
         "",
         "morvane: 開けるパスは一つだけです" + kSeeUsage + "\n"},
        {"an unknown option",
         {"--verbose"},
         2,
         "",
         "morvane: 不明なオプションです: --verbose" + kSeeUsage + "\n"},
        {"a toolkit option",
         {"-platform", "offscreen"},
         2,
         "",
         "morvane: 不明なオプションです: -platform" + kSeeUsage + "\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Answer answer = RunProgram(row.args, work);
        EXPECT_EQ(answer.status, row.status);
        EXPECT_EQ(answer.out, row.out);
        EXPECT_EQ(answer.err, row.err);
    }
}

TEST(CommandLineProgramTest, TheUsageIsShortJapaneseAndNamesEveryForm) {
    const std::string usage = UsageText();
    // A result of 0 means the usage begins with this line; the same text further down would not
    // do.
    EXPECT_EQ(usage.rfind("使い方: morvane [パス]\n", 0), 0u);
    for (const char* form : {"-h", "--help", "--version", "パス"}) {
        EXPECT_NE(usage.find(form), std::string::npos) << form;
    }
    // Counts line ends, so the usage may hold at most ten complete lines.
    EXPECT_LE(std::count(usage.begin(), usage.end(), '\n'), 10);
}

}  // namespace
}  // namespace morvane::test
