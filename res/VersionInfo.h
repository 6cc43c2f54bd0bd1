// The program's version record, as data. CMake reads the project version from the
// fileVersion line below ("1, 0, 0, 1" becomes 1.0.0.1), so the two never disagree.
#pragma once

#include <string_view>

namespace morvane::res {

struct VersionRecord {
    std::string_view fileVersion;     // four numbers, written "a, b, c, d"
    std::string_view productVersion;  // the same form
    std::string_view internalName;
    std::string_view originalFileName;  // the name the record was made for (Windows)
    std::string_view description;
    std::string_view productName;
    unsigned languageId;  // Windows language identifier
};

// clang-format off
inline constexpr VersionRecord kVersionRecord{
    .fileVersion = "1, 0, 0, 1",
    .productVersion = "1, 0, 0, 1",
    .internalName = "Morvane",
    .originalFileName = "Morvane.EXE",
    .description = "Morvane MFC ｱﾌﾟﾘｹｰｼｮﾝ",
    .productName = "Morvane ｱﾌﾟﾘｹｰｼｮﾝ",
    .languageId = 0x0411,
};
// clang-format on

}  // namespace morvane::res
