// Canonical composition (NFC) of UTF-8 text through the system's own Unicode service: ICU
// on Linux, NormalizeString on Windows. Only canonical pairs compose (か followed by the
// combining voiced mark becomes が); compatibility forms such as ①, ㈱ and ～ stay.
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// Writes the NFC form of text, which must be valid UTF-8, into composed (its storage is
// reused). Returns false, with composed holding text unchanged, when the service fails.
bool ComposeCanonically(std::string_view text, std::string& composed);

}  // namespace morvane
