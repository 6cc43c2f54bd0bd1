// Template 102: the main window. Rows in template order, which is also the tab order.
#include "ResourceIds.h"
#include "Templates.h"

namespace morvane::res {
namespace {

using enum ControlKind;

// Each row gives id, kind, text, left, top, width, height and styles. Positions count from the
// window's corner, not from the enclosing group box, so moving a group means moving its contents
// too: the folder group spans 7 to 7 + 277 = 284, and the browse button inside it ends at 241 + 34
// = 275. The three buttons under the list touch (14 + 44 = 58, 58 + 44 = 102), so widening one
// shifts its neighbours. The new-extension edit stands between the extension and digits edits (top
// 143, between 108 and 178) but is the last row, so Tab reaches it last. The row with id -1 is
// plain decoration that no table below refers to.
constexpr ControlTemplate kControls[] = {
    {kFolderEdit, Edit, "", 14, 21, 221, 14, kAutoScroll | kTabStop},
    {kBrowseButton, PushButton, "参照", 241, 19, 34, 17, kTabStop},
    {kNewNameEdit, Edit, "", 170, 74, 105, 14, kAutoScroll | kTabStop},
    {kExtensionEdit, Edit, "", 170, 108, 35, 14, kAutoScroll | kTabStop},
    {kDigitsEdit, Edit, "", 170, 178, 35, 14, kDigitsOnly | kTabStop},
    {kDigitsUpDown, UpDown, "", 207, 178, 9, 14, kSetBuddyInt | kArrowKeys | kAlignRight},
    {kStartNumberEdit, Edit, "", 222, 178, 35, 14,
     kDigitsOnly | kMultiLine | kAutoScroll | kTabStop},
    {kSerialMode, AutoRadio, "連番名変換", 171, 225, 48, 17, kPushLike},
    {kExtensionMode, AutoRadio, "拡張子変換", 225, 225, 48, 17, kPushLike},
    {kUpperMode, AutoRadio, "大文字変換", 171, 248, 48, 17, kPushLike},
    {kLowerMode, AutoRadio, "小文字変換", 225, 248, 48, 17, kPushLike},
    {kStartButton, PushButton, "名前変更開始", 7, 247, 146, 28, kRaisedFrame | kTabStop},
    {kRefreshButton, PushButton, "リストの更新", 14, 214, 44, 16, kStyleNone},
    {kListGroup, GroupBox, "変換候補のファイル", 7, 48, 147, 191, kStyleNone},
    {kCandidateList, ListBox, "", 15, 74, 131, 132,
     kSorted | kNotify | kVScroll | kHScroll | kNoIntegralHeight},
    {kOptionsGroup, GroupBox, "名前変更オプション", 163, 210, 121, 65, kStyleNone},
    {kFolderGroup, GroupBox, "名前を変更するファイルのフォルダ", 7, 7, 277, 37, kStyleNone},
    {kExtensionLabel, Static, "変更するファイルの拡張子 ：", 170, 96, 84, 8, kStyleNone},
    {kNewNameLabel, Static, "変更後のファイル名 ：", 170, 62, 64, 8, kStyleNone},
    {kDigitsLabel, Static, "連番のケタ数 ：", 170, 166, 46, 8, kStyleNone},
    {kStartNumberLabel, Static, "連番の開始番号 ：", 222, 166, 55, 8, kStyleNone},
    {kIconStatic, StaticIcon, "128", 257, 103, 20, 20, kStyleNone},
    {-1, GroupBox, "お知らせ", 7, 283, 277, 43, kStyleNone},
    {kStatusLine, Static, "", 13, 297, 261, 8, kCentred},
    {kProgress, ProgressBar, "", 13, 309, 261, 8, kSmooth},
    {kRenameInfoGroup, GroupBox, "名前変更情報", 163, 48, 121, 153, kStyleNone},
    {kCountCaption, Static, "ｵﾌﾞｼﾞｪｸﾄ数", 15, 61, 34, 8, kStyleNone},
    {kCountLabel, Static, "0 個", 54, 61, 89, 8, kStyleNone},
    {kPropertiesButton, PushButton, "プロパティ", 102, 214, 44, 16, kStyleNone},
    {kDrivesButton, PushButton, "ドライブ表示", 58, 214, 44, 16, kStyleNone},
    {kVersionButton, PushButton, "バージョン情報", 226, 334, 58, 15, kStyleNone},
    {kHelpButton, PushButton, "ヘルプ", 162, 334, 58, 15, kStyleNone},
    {kRememberFolder, AutoCheckBox, "入力したファイルのフォルダを次回も使う", 7, 336, 131, 13,
     kTabStop},
    {kNewExtensionEdit, Edit, "", 170, 143, 35, 14, kAutoScroll | kTabStop},
    {kNewExtensionLabel, Static, "拡張子変換後の拡張子名 ：", 170, 131, 82, 8, kStyleNone},
};

// Pairs a control with the row whose text names it. The folder edit and the list take their group
// box's caption, and the digits edit and its up-down share one label. Rows are found by id, so
// inserting or reordering rows above needs no change here.
constexpr ControlLabel kLabels[] = {
    {kFolderEdit, RowOfId(kControls, kFolderGroup)},
    {kNewNameEdit, RowOfId(kControls, kNewNameLabel)},
    {kExtensionEdit, RowOfId(kControls, kExtensionLabel)},
    {kDigitsEdit, RowOfId(kControls, kDigitsLabel)},
    {kDigitsUpDown, RowOfId(kControls, kDigitsLabel)},
    {kStartNumberEdit, RowOfId(kControls, kStartNumberLabel)},
    {kNewExtensionEdit, RowOfId(kControls, kNewExtensionLabel)},
    {kCandidateList, RowOfId(kControls, kListGroup)},
};

// The progress bar stands in the notice group under the status line, but neither names
// what it shows.
constexpr ControlName kNames[] = {
    {kProgress, "進行状況"},
};
// Both tables are constexpr, so a failed check stops the build instead of surfacing in the running
// window.
static_assert(LabelsAreRows(kLabels, kControls), "every label is a row of the template");

}  // namespace

// Every call returns the same object; callers hold a reference and never own it.
const DialogTemplate& MainDialogTemplate() {
    // Built on the first call and kept until the program ends, as are the tables it is made from.
    // kAppWindow makes QtWindowSystem::RunModal open the window without a parent.
    static const DialogTemplate kTemplate{
        kMainDialog,
        "Morvane",
        "ＭＳ Ｐゴシック",
        9,
        kModalFrame | kCaption | kSystemMenu | kMinimizeBox | kAcceptFiles | kAppWindow,
        kControls,
        kLabels,
        kNames,
    };
    return kTemplate;
}

}  // namespace morvane::res
