// Template 140: the preview of the new names, one row per list entry in the run's order.
// The window can be enlarged: the table grows with it, the summary and the button keep
// to its bottom and right edges.
#include "ResourceIds.h"
#include "Templates.h"

namespace morvane::res {

const DialogTemplate& PreviewDialogTemplate() {
    using enum ControlKind;
    static const ControlTemplate kControls[] = {
        {kPreviewList, ListBox, "現在の名前\t変更後の名前\t結果", 7, 7, 386, 214,
         kReport | kTabStop | kVScroll | kHScroll | kNoIntegralHeight | kStretchRight |
             kStretchDown},
        {kPreviewSummary, Static, "", 7, 226, 330, 24, kStretchRight | kMoveDown},
        {1, DefaultPushButton, "閉じる", 343, 236, 50, 14, kTabStop | kMoveRight | kMoveDown},
    };
    static const ControlName kNames[] = {
        {kPreviewList, "変更後の名前の一覧"},
    };
    static const DialogTemplate kTemplate{
        kPreviewDialog,
        "変更後の名前の確認",
        "ＭＳ Ｐゴシック",
        9,
        kModalFrame | kCaption | kSystemMenu | kResizable,
        kControls,
        {},
        kNames,
    };
    return kTemplate;
}

}  // namespace morvane::res
