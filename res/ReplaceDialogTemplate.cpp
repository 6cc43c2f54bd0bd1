// Template 142: find and replace in the names. The search and its options on top, the
// character fixes below them, then every list entry with its new name and what the run
// would do, a summary, and the buttons. The window can be enlarged: the table grows with
// it, the summary and the buttons keep to its bottom and right edges.
#include "ResourceIds.h"
#include "Templates.h"

namespace morvane::res {

namespace {

using enum ControlKind;

constexpr ControlTemplate kControls[] = {
    {-1, Static, "検索する文字列", 7, 9, 62, 8, kStyleNone},
    {kReplaceFindEdit, Edit, "", 72, 7, 196, 14, kAutoScroll | kTabStop},
    {-1, Static, "置換後の文字列", 7, 27, 62, 8, kStyleNone},
    {kReplaceWithEdit, Edit, "", 72, 25, 196, 14, kAutoScroll | kTabStop},
    {kReplaceRegex, AutoCheckBox, "正規表現", 276, 7, 117, 10, kTabStop},
    {kReplaceIgnoreCase, AutoCheckBox, "大文字と小文字を区別しない", 276, 19, 117, 10, kTabStop},
    {kReplaceExtension, AutoCheckBox, "拡張子も対象にする", 276, 31, 117, 10, kTabStop},
    {kReplacePatternError, Static, "", 7, 44, 386, 18, kStretchRight},
    {kReplaceCompose, AutoCheckBox, "濁点・半濁点を結合する", 7, 65, 190, 10, kTabStop},
    {kReplaceAsciiHalfWidth, AutoCheckBox, "全角英数字を半角にする", 203, 65, 190, 10, kTabStop},
    {kReplaceKanaFullWidth, AutoCheckBox, "半角カナを全角にする", 7, 78, 190, 10, kTabStop},
    {kReplaceSpaceHalfWidth, AutoCheckBox, "全角スペースを半角にする", 203, 78, 190, 10, kTabStop},
    {kReplaceList, ListBox, "現在の名前\t変更後の名前\t結果", 7, 93, 386, 150,
     kReport | kTabStop | kVScroll | kHScroll | kNoIntegralHeight | kStretchRight | kStretchDown},
    {kReplaceSummary, Static, "", 7, 249, 274, 24, kStretchRight | kMoveDown},
    {kReplaceRun, PushButton, "実行", 287, 259, 50, 14, kTabStop | kMoveRight | kMoveDown},
    // Cancel (2): Esc and the close box do the same.
    {2, PushButton, "閉じる", 343, 259, 50, 14, kTabStop | kMoveRight | kMoveDown},
};

constexpr ControlLabel kLabels[] = {
    {kReplaceFindEdit, RowOfCaption(kControls, "検索する文字列")},
    {kReplaceWithEdit, RowOfCaption(kControls, "置換後の文字列")},
};
static_assert(LabelsAreRows(kLabels, kControls), "every label is a row of the template");

constexpr ControlName kNames[] = {
    {kReplaceList, "置換後の名前の一覧"},
};

}  // namespace

const DialogTemplate& ReplaceDialogTemplate() {
    static const DialogTemplate kTemplate{
        kReplaceDialog,
        "名前の置換",
        "ＭＳ Ｐゴシック",
        9,
        kModalFrame | kCaption | kSystemMenu | kResizable,
        kControls,
        kLabels,
        kNames,
    };
    return kTemplate;
}

}  // namespace morvane::res
