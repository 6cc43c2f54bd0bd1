// What each input check holds to and what it tells, without a window: the window checks
// its fields with these, and the command line its options, so both refuse the same input
// with the same words.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "RenameRules.h"

namespace morvane {

struct InputErrorText {
    const char* status;  // the status line while the box is open
    const char* box;     // the box's text, and the command line's message
};

inline constexpr const char* kInputErrorCaption = "入力情報エラー";

InputErrorText TextOf(InputRow row);

// The start number: decimal digits alone (a byte of 128 or more is no digit).
bool StartNumberIsDigits(std::string_view text);
// The width of the numbers from the first character of the digits field: 1 to 5, or
// nothing when that character is none of those.
std::optional<std::int32_t> WidthOfDigits(std::string_view text);
// The start number's value; it has at most five digits, so it fits.
std::int32_t ValueOfStartNumber(std::string_view digits);
// The numbers of entryCount entries from number on fit the width.
bool NumberFitsWidth(std::int32_t number, std::int32_t digits);
bool NumbersLast(std::int32_t entryCount, std::int32_t number, std::int32_t digits);

}  // namespace morvane
