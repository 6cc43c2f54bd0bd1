/*
 * Passes bytes to the C streams and reads typed lines, asking just once, at construction, whether
 * input and error stream are terminals.
 */
#include "Console.h"

#include <unistd.h>

#include <cstdio>

namespace morvane::cli {

Console::Console()
    : m_inputIsTerminal(isatty(STDIN_FILENO) != 0), m_errIsTerminal(isatty(STDERR_FILENO) != 0) {}

void Console::Out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void Console::Err(std::string_view text) {
    // The error stream tells what happens as it happens: what was printed before goes
    // first.
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::optional<std::string> Console::ReadLine() {
    if (!m_inputIsTerminal) {
        return std::nullopt;
    }
    std::string line;
    // An int, so that EOF stays distinct from the byte 0xFF.
    for (int c = std::getchar(); c != '\n'; c = std::getchar()) {
        if (c == EOF) {
            // Text cut off by the end of input still counts as a line.
            return line.empty() ? std::nullopt : std::optional(line);
        }
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

}  // namespace morvane::cli
