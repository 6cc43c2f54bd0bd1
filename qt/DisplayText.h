// Text bytes shown in widgets and the user's typing turned back into bytes.
//
// The model holds bytes; a widget shows them decoded as UTF-8, each byte that is not
// part of a valid sequence shown as U+FFFD. What the user types is spliced into the
// model's bytes: the bytes before and after the changed span stay as they were, so a
// name that is not valid UTF-8 survives an edit elsewhere in the field.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace morvane {

QString ToDisplay(std::string_view bytes);

// The bytes after the user changed the shown text of `bytes` into `typed`.
std::string SpliceTyped(std::string_view bytes, const QString& typed);

}  // namespace morvane
