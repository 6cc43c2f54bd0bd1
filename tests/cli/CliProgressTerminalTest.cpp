// morvane-cli's progress line where the user sees it: a long run with its error stream on
// a real terminal (a pseudo-terminal made here) draws "done / total (percent%)" over
// itself and wipes it at the end, so the shell's prompt starts on a clean line; with the
// error stream a pipe, nothing is drawn. A message or a question in the middle of the
// run starts on a line of its own, and a question asked on the terminal is answered
// there.
//
// Terminals are Linux's here: on Windows this file holds no test.
#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"

extern char** environ;

namespace morvane::test {
namespace {

constexpr int kFiles = 1500;
constexpr int kSecondsAllowed = 60;

// Where the error stream goes: a terminal (which is the input too, for a user who
// answers there), or a pipe.
enum class ErrorStream { Terminal, TerminalAndInput, Pipe };

struct Outcome {
    int status = -1;  // the exit status; -1 when the program did not exit by itself
    std::string out;  // standard output, kept in a file
    std::string err;  // what reached the terminal or the pipe, byte for byte
};

// Everything the reading end gives until the program's end closes it: a pipe's end of
// file, or the EIO of a terminal whose last writer has gone. Read while the program
// runs, so that it never waits on a full terminal. Each time the terminal shows a
// question, answer is typed there.
std::string Drain(int fd, const std::string& answer = {}) {
    const std::string question = "[y/N] ";
    std::size_t answered = 0;
    std::string content;
    char buffer[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, kSecondsAllowed * 1000) <= 0) {
            ADD_FAILURE() << "the program's error stream stayed silent and open";
            return content;
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            content.append(buffer, static_cast<std::size_t>(n));
            std::size_t asked = 0;
            for (std::size_t at = content.find(question); at != std::string::npos;
                 at = content.find(question, at + 1)) {
                ++asked;
            }
            for (; !answer.empty() && answered < asked; ++answered) {
                EXPECT_EQ(write(fd, answer.data(), answer.size()),
                          static_cast<ssize_t>(answer.size()));
            }
        } else if (n == 0 || errno != EINTR) {
            return content;
        }
    }
}

// Runs morvane-cli with its output into a file and its error stream on a terminal in raw
// mode (so the bytes arrive as written) or on a pipe; its input is /dev/null, or the
// terminal, where answer is typed at each question.
Outcome RunCli(const std::vector<std::string>& args, const std::string& stateHome,
               const std::string& outFolder, ErrorStream errorStream,
               const std::string& answer = {}) {
    int reading = -1;
    int writing = -1;
    if (errorStream != ErrorStream::Pipe) {
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&reading, &writing, nullptr, &raw, nullptr) != 0) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return {};
        }
    } else {
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe";
            return {};
        }
        reading = fds[0];
        writing = fds[1];
    }
    std::vector<std::string> argvStrings{MORVANE_CLI_PROGRAM};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env{"XDG_STATE_HOME=" + stateHome, "LC_ALL=C", "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& variable : env) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const std::string outPath = outFolder + "/out";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int in = errorStream == ErrorStream::TerminalAndInput ? dup(writing)
                                                                    : open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(writing, 2) < 0) {
            _exit(127);
        }
        close(reading);
        close(writing);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(writing);
    Outcome outcome;
    if (child < 0) {
        close(reading);
        return outcome;
    }
    outcome.err = Drain(reading, answer);
    close(reading);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    }
    outcome.out = ReadAll(outPath);
    return outcome;
}

// The terminal's bytes cut at each carriage return: the drawings of the progress line
// and what was written between them.
std::vector<std::string> Drawings(const std::string& terminal) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t cr = terminal.find('\r'); cr != std::string::npos;
         cr = terminal.find('\r', start)) {
        pieces.push_back(terminal.substr(start, cr - start));
        start = cr + 1;
    }
    pieces.push_back(terminal.substr(start));
    return pieces;
}

std::string ProgressText(int done) {
    return std::to_string(done) + " / " + std::to_string(kFiles) + " (" +
           std::to_string(done * 100 / kFiles) + "%)";
}

const std::string kWipe = "\x1b[K";

class CliProgressTerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < kFiles; ++i) {
            m_work.MakeFile("f" + std::to_string(1000 + i) + ".dat", std::to_string(i));
        }
    }
    Outcome Serial(ErrorStream errorStream, const std::string& answer = {}) {
        std::vector<std::string> args{"serial",   m_work.Path(), "--ext",   "dat", "--name", "n",
                                      "--digits", "4",           "--start", "1",   "--apply"};
        return RunCli(args, m_state.Path(), m_out.Path(), errorStream, answer);
    }
    // Each drawing between the first and the last is one state of the progress line, with
    // more done than the one before; the last shows the last percent begun (a file is
    // counted as it is begun), and the line ends wiped.
    static void ExpectProgressDrawings(const std::vector<std::string>& drawings) {
        ASSERT_GE(drawings.size(), 3u);
        EXPECT_EQ(drawings.front(), "");
        EXPECT_EQ(drawings.back(), kWipe);
        int lastDone = -1;
        for (std::size_t i = 1; i + 1 < drawings.size(); ++i) {
            const std::string& drawing = drawings[i];
            if (drawing == kWipe) {
                continue;  // wiped before a message, which is the next drawing's tail
            }
            const int done = std::atoi(drawing.c_str());
            EXPECT_EQ(drawing, ProgressText(done)) << "drawing " << i;
            EXPECT_GT(done, lastDone) << "drawing " << i;
            lastDone = done;
        }
        EXPECT_EQ(lastDone * 100 / kFiles, 99);
    }

    TempDir m_work;
    TempDir m_state;
    TempDir m_out;
};

TEST_F(CliProgressTerminalTest, ALongRunDrawsItsProgressOnATerminalAndWipesItAtTheEnd) {
    const Outcome run = Serial(ErrorStream::Terminal);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::to_string(kFiles) + "個のファイル名変更が終了しました\n");
    const std::vector<std::string> drawings = Drawings(run.err);
    ExpectProgressDrawings(drawings);
    // Drawn once per percent at most, not once per file.
    EXPECT_LE(drawings.size(), 103u);
    EXPECT_TRUE(m_work.Exists("n1500.dat"));
    EXPECT_EQ(m_work.Read("n0001.dat"), "0");
}

// Undoing the long run draws the same line and wipes it before the count is printed.
TEST_F(CliProgressTerminalTest, AnUndoOfALongRunDrawsAndWipesTheLineToo) {
    ASSERT_EQ(Serial(ErrorStream::Pipe).status, 0);
    const Outcome undone =
        RunCli({"undo", "--apply"}, m_state.Path(), m_out.Path(), ErrorStream::Terminal);
    EXPECT_EQ(undone.status, 0);
    EXPECT_EQ(undone.out, std::to_string(kFiles) + " 個のファイル名を元に戻しました\n");
    ExpectProgressDrawings(Drawings(undone.err));
    EXPECT_TRUE(m_work.Exists("f2499.dat"));
    EXPECT_EQ(m_work.Read("f1000.dat"), "0");
}

TEST_F(CliProgressTerminalTest, ALongRunDrawsNothingIntoAPipe) {
    const Outcome run = Serial(ErrorStream::Pipe);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::to_string(kFiles) + "個のファイル名変更が終了しました\n");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(m_work.Exists("n1500.dat"));
}

// A read-only file in the middle of the run: the line is wiped before the message, which
// stands on a line of its own, and the drawing goes on after it. With nobody to answer
// (the input is not a terminal) the file keeps its name.
TEST_F(CliProgressTerminalTest, AMessageInTheRunStartsOnAWipedLine) {
    const std::string locked = m_work / "f1700.dat";
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    const Outcome run = Serial(ErrorStream::Terminal);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::to_string(kFiles - 1) + "個のファイル名変更が終了しました\n");
    const std::string message = "morvane-cli: " + locked +
                                " は読み取り専用ファイルです。\n名前を変更しますか？ → "
                                "いいえ（--yes で変更します）\n";
    const std::size_t at = run.err.find(kWipe + message);
    ASSERT_NE(at, std::string::npos) << run.err;
    ASSERT_GT(at, 0u);
    EXPECT_EQ(run.err[at - 1], '\r');
    // After the message the line is drawn afresh, from the start of the new line.
    EXPECT_EQ(run.err.substr(at + kWipe.size() + message.size(), 1), "\r");
    std::string drawn = run.err;
    drawn.erase(at + kWipe.size(), message.size());
    ExpectProgressDrawings(Drawings(drawn));
    EXPECT_TRUE(m_work.Exists("f1700.dat"));
    EXPECT_FALSE(m_work.Exists("n1500.dat"));
}

// With the terminal as its input too, the question about a read-only file waits there
// for the user's answer: the line is wiped before it, and a Yes renames the file.
TEST_F(CliProgressTerminalTest, AQuestionOnTheTerminalIsAskedOnAWipedLineAndAnswered) {
    const std::string locked = m_work / "f1700.dat";
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    const Outcome run = Serial(ErrorStream::TerminalAndInput, "y\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::to_string(kFiles) + "個のファイル名変更が終了しました\n");
    const std::string question =
        "morvane-cli: " + locked + " は読み取り専用ファイルです。\n名前を変更しますか？ [y/N] \n";
    const std::size_t at = run.err.find(kWipe + question);
    ASSERT_NE(at, std::string::npos) << run.err;
    std::string drawn = run.err;
    drawn.erase(at + kWipe.size(), question.size());
    ExpectProgressDrawings(Drawings(drawn));
    EXPECT_FALSE(m_work.Exists("f1700.dat"));
    EXPECT_EQ(m_work.Read("n0701.dat"), "700");
}

}  // namespace
}  // namespace morvane::test
#endif
