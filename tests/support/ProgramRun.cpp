/*
 * Starts a program with fork and execve, waits for it to end and returns its exit status with what
 * it wrote. The output goes to the files out and err in outFolder, which are emptied at each run,
 * so the parent can wait first and read afterwards without the program blocking on a full output
 * pipe. The argument and environment lists are built before the fork and are only used by the
 * child.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace morvane::test {

namespace {

std::vector<std::string> EnvironmentOf(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // Each name in changes is left out of the copy, and the loop below adds back those with a
        // value. So {"LANG", "C"} replaces LANG, while {"LANG", ""} removes it.
        if (changes.count(variable.substr(0, variable.find('='))) == 0) {
            env.push_back(variable);
        }
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) {
            env.push_back(name + "=" + value);
        }
    }
    return env;
}

}  // namespace

std::string ReadAll(const std::string& path) {
    std::string content;
    const int fd = open(path.c_str(), O_RDONLY);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) {
        content.append(buffer, static_cast<std::size_t>(n));
    }
    if (fd >= 0) {
        close(fd);
    }
    return content;
}

ProgramAnswer RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment,
                         const std::string& outFolder, const ProgramInput& input) {
    std::vector<std::string> env = EnvironmentOf(environment);
    std::vector<char*> envp;
    for (std::string& variable : env) {
        // envp only points into the strings of env, as argv does into argvStrings, so neither
        // vector may change before execve.
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const std::string outPath = outFolder + "/out";
    const std::string errPath = outFolder + "/err";
    int fds[2] = {-1, -1};
    if (input.pipe && pipe(fds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        const int in = input.pipe ? fds[0] : open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0) {
            _exit(127);
        }
        if (input.pipe) {
            close(fds[1]);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. The caller sees 127, as from a shell, and cannot tell it
        // from a program that itself exits with 127.
        _exit(127);
    }
    if (input.pipe) {
        close(fds[0]);
        const ssize_t written = write(fds[1], input.text.data(), input.text.size());
        static_cast<void>(written);
    }
    ProgramAnswer answer;
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    if (input.pipe) {
        // Closed only after the wait: an earlier close would give a program that reads its input
        // an end of file, and it would go on instead of waiting.
        close(fds[1]);
    }
    if (!waited) {
        return answer;
    }
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    answer.out = ReadAll(outPath);
    answer.err = ReadAll(errPath);
    return answer;
}

}  // namespace morvane::test
