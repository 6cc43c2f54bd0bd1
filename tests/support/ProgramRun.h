// Runs a built program as a user runs it from a shell: its arguments, an environment of
// the test's choosing over the test's own, its output and error streams kept in files,
// its standard input nothing at all or a pipe that holds some text and stays open until
// the program ends (a program that read it for an answer would wait there).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace morvane::test {

struct ProgramAnswer {
    int status = -1;  // the exit status; -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

struct ProgramInput {
    bool pipe = false;
    std::string text;
};

// environment: variables set for the program, over the test's own; a variable set to
// the empty string is removed. outFolder holds the files of its output.
ProgramAnswer RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment,
                         const std::string& outFolder, const ProgramInput& input = {});

// The whole content of a file, or "" where it cannot be read.
std::string ReadAll(const std::string& path);

}  // namespace morvane::test
