// The terminal the command line talks to: its output and error streams, and whether its
// input and error stream are terminals. Nothing ever waits for input that is not a
// terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane::cli {

class Console {
  public:
    Console();
    void Out(std::string_view text);
    void Err(std::string_view text);
    bool InputIsTerminal() const { return m_inputIsTerminal; }
    bool ErrIsTerminal() const { return m_errIsTerminal; }
    // One line typed at the terminal, without its line break; nothing at the end of input
    // or when the input is no terminal.
    std::optional<std::string> ReadLine();

  private:
    bool m_inputIsTerminal;
    bool m_errIsTerminal;
};

}  // namespace morvane::cli
