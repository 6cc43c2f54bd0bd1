// The maker's details shown in the version dialog, kept in one place. The values are
// the project's own placeholders: no real person, company or mailbox.
#pragma once

#include <string_view>

namespace morvane::res {

inline constexpr std::string_view kMakerWebAddress = "https://morvane.example.org/";
inline constexpr std::string_view kMakerMailAddress = "support@morvane.example.org";
inline constexpr std::string_view kMakerSiteName = "Morvane";
inline constexpr std::string_view kMakerNotice = "(C) 1999 Morvane";

}  // namespace morvane::res
