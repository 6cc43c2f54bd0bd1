// The words of an undo, the window's and the command line's alike.
#pragma once

#include <cstddef>

namespace morvane::undo_text {

inline constexpr const char* kUndoCaption = "元に戻す";
inline constexpr const char* kFolderLine = "フォルダ：";
inline constexpr const char* kTimeLine = "変更日時：";
inline constexpr const char* kUndoQuestion = " 個のファイル名を元に戻しますか？";
inline constexpr const char* kUndoingStatus = "元に戻しています";
inline constexpr const char* kUndoneStatus = "元に戻しました";
inline constexpr const char* kUndoneCount = " 個のファイル名を元に戻しました";
inline constexpr const char* kFolderGone = "名前を変更したフォルダが開けません\n\n";
inline constexpr const char* kFolderReplaced =
    "このフォルダは、名前を変更したときのフォルダではなくなっています\n\n";
inline constexpr const char* kFolderBusy =
    "ほかのウィンドウがこのフォルダで名前を変更しています。\n"
    "終わってから、もう一度お試しください\n\n";
inline constexpr const char* kSkippedHead =
    "次のファイルは元に戻せませんでした\n"
    "（変更後の名前で見つからないか、元の名前が使われています）\n";
inline constexpr const char* kSkippedMore = "ほか ";
inline constexpr const char* kSkippedMoreTail = " 個";
inline constexpr const char* kRemoveFailed = "元に戻すための記録を削除できませんでした";
// A box lists this many skipped files at most.
inline constexpr std::size_t kSkippedShown = 10;

}  // namespace morvane::undo_text
