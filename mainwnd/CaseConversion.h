// Upper- and lower-case conversion of file names as bytes: only single-byte ASCII
// letters change, and no byte of a multi-byte character ever does.
#pragma once

#include <string>
#include <string_view>

#include "CharacterSet.h"

namespace morvane {

// Under a UTF-8 locale a valid UTF-8 name changes its ASCII letters, and a name that is
// not valid UTF-8 is a legacy Shift-JIS name: a lead byte carries its trail byte
// unchanged. Under any other locale the name is read character by character in the
// locale's own character set.
void ConvertCase(std::string_view name, bool upper, const CharacterSet& characters,
                 std::string& converted);
std::string ConvertCase(std::string_view name, bool upper, const CharacterSet& characters);

// The conversion of one character set alone.
void ConvertCaseUtf8(std::string_view name, bool upper, std::string& converted);
void ConvertCaseShiftJis(std::string_view name, bool upper, std::string& converted);

}  // namespace morvane
