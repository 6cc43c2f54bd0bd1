// Template 136: the file properties dialog. Rows in template order, which is also the
// tab order.
#include "ResourceIds.h"
#include "Templates.h"

namespace morvane::res {
namespace {

using enum ControlKind;

// Each row gives an id, a kind, a caption, then x, y, width and height. Position comes from these
// numbers alone, not from row order: the close button stands first yet sits lowest, at y 157. The
// group box 属性 spans y 102 to 149 and so has to enclose the check boxes at 116 and 129.
constexpr ControlTemplate kControls[] = {
    {1, DefaultPushButton, "閉じる", 83, 157, 50, 17, kTabStop},
    {kPropLocation, Edit, "", 33, 7, 174, 12, kReadOnly | kAutoScroll | kStaticEdge},
    {-1, Static, "場所", 7, 9, 15, 8, kStyleNone},
    {-1, GroupBox, "属性", 7, 102, 201, 47, kStyleNone},
    {-1, Static, "サイズ", 7, 25, 20, 8, kStyleNone},
    {kPropSize, Edit, "", 33, 23, 174, 12, kReadOnly | kAutoScroll | kStaticEdge},
    {-1, GroupBox, "日時", 7, 44, 201, 51, kStyleNone},
    {-1, Static, "作成日時", 27, 58, 28, 8, kStyleNone},
    {-1, Static, "更新日時", 27, 74, 28, 8, kStyleNone},
    {kPropCreated, Static, "Static", 83, 57, 104, 12, kSunken},
    {kPropModified, Static, "Static", 83, 73, 104, 12, kSunken},
    {kPropReadOnly, AutoCheckBox, "読み取り専用", 30, 116, 67, 10, kTextLeft},
    {kPropArchive, AutoCheckBox, "アーカイブ", 30, 129, 67, 10, kTextLeft},
    {kPropHidden, AutoCheckBox, "隠しファイル", 117, 116, 67, 10, kTextLeft},
    {kPropSystem, AutoCheckBox, "システム", 117, 129, 67, 10, kTextLeft | kDisabled},
};

// The captions are looked up in kControls, so a caption reworded there has to be reworded here
// too.
constexpr ControlLabel kLabels[] = {
    {kPropLocation, RowOfCaption(kControls, "場所")},
    {kPropSize, RowOfCaption(kControls, "サイズ")},
    {kPropCreated, RowOfCaption(kControls, "作成日時")},
    {kPropModified, RowOfCaption(kControls, "更新日時")},
};
static_assert(LabelsAreRows(kLabels, kControls), "every label is a row of the template");

}  // namespace

const DialogTemplate& PropertyDialogTemplate() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const DialogTemplate kTemplate{
        kPropertyDialog,
        "ファイルのプロパティ",
        "ＭＳ Ｐゴシック",
        9,
        kModalFrame | kCaption | kSystemMenu,
        kControls,
        kLabels,
    };
    return kTemplate;
}

}  // namespace morvane::res
