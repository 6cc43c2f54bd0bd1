// The words of a run that the window and the command line share.
#pragma once

namespace morvane::run_text {

// After the path of a file the run cannot write.
inline constexpr const char* kReadOnlyQuestion =
    " は読み取り専用ファイルです。\n名前を変更しますか？";
// After the count of files a completed run has renamed.
inline constexpr const char* kDoneCount = "個のファイル名変更が終了しました";

}  // namespace morvane::run_text
