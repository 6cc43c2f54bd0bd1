// Template 140: the preview of the new names, one row per list entry in the run's order.
// The window can be enlarged: the table grows with it, the summary and the buttons keep
// to its bottom and right edges. The run through temporary names is offered only where
// the start command would stop at a name the same run frees.
#include "ResourceIds.h"
#include "Templates.h"

namespace morvane::res {

namespace {

// The list's column headers: under an order by date or size the key each entry was
// ordered by stands beside its names, so the user sees why it got its number.
constexpr const char* kNameColumns = "現在の名前\t変更後の名前\t結果";
constexpr const char* kKeyColumns = "現在の名前\t変更後の名前\t並べ順の値\t結果";

template <const char* const& columns>
const DialogTemplate& PreviewTemplateWith() {
    using enum ControlKind;
    static const ControlTemplate kControls[] = {
        {kPreviewList, ListBox, columns, 7, 7, 386, 214,
         kReport | kTabStop | kVScroll | kHScroll | kNoIntegralHeight | kStretchRight |
             kStretchDown},
        {kPreviewSummary, Static, "", 7, 226, 210, 24, kStretchRight | kMoveDown},
        {kPreviewThroughTemporaryNames, PushButton, "一時的な名前を経由して実行", 223, 236, 114, 14,
         kTabStop | kMoveRight | kMoveDown},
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

}  // namespace

const DialogTemplate& PreviewDialogTemplate(PreviewColumns columns) {
    switch (columns) {
        case PreviewColumns::Names:
            return PreviewTemplateWith<kNameColumns>();
        case PreviewColumns::WithOrderKey:
            return PreviewTemplateWith<kKeyColumns>();
    }
    return PreviewTemplateWith<kNameColumns>();
}

}  // namespace morvane::res
