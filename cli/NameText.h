// Names as the command line prints them. A name is bytes and is never altered on the
// disk; printed, a byte that is not part of valid UTF-8, a control byte and the backslash
// itself are escaped ("\xff", "\x09", "\\"), so every printed name reads back to its bytes.
// On Windows, where no name holds a backslash, the separator is printed as it is.
#pragma once

#include <string>
#include <string_view>

namespace morvane::cli {

std::string EscapedName(std::string_view name);
// A JSON string literal, quotes included, of text already escaped as above.
std::string JsonString(std::string_view text);
// The bytes as lower-case hexadecimal.
std::string HexBytes(std::string_view bytes);

}  // namespace morvane::cli
