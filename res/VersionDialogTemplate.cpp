// Template 138: the version dialog. The maker's lines come from MakerInfo.h.
#include <string>

#include "MakerInfo.h"
#include "ResourceIds.h"
#include "Templates.h"

namespace morvane::res {
namespace {

using enum ControlKind;

// Joined on the first call from the mark and the site name, giving "■Morvane". The row and its
// label lookup both take the text from here, so the two can't drift apart.
const std::string& SiteLine() {
    static const std::string kLine = "■" + std::string(kMakerSiteName);
    return kLine;
}

}  // namespace

const DialogTemplate& VersionDialogTemplate() {
    // Static const rather than constexpr, because SiteLine is a run-time string. The tables are
    // set up in order on the first call, since the lookups below read kControls and find rows 4
    // and 5. The mail heading is written out twice and has to be changed in both places.
    static const ControlTemplate kControls[] = {
        {1, DefaultPushButton, "OK", 66, 154, 50, 14, kTabStop},
        {-1, Static, "Morvane", 61, 15, 88, 8, kStyleNone},
        {-1, Static, "Version 01.06", 85, 29, 40, 8, kStyleNone},
        {-1, StaticIcon, "128", 32, 16, 20, 20, kStyleNone},
        {-1, Static, SiteLine(), 7, 71, 60, 8, kStyleNone},
        {-1, Static, "■御意見、御感想、バグ情報のメール宛先", 7, 110, 124, 8, kStyleNone},
        {kVersionWebAddress, Edit, "", 27, 86, 147, 12, kReadOnly | kStaticEdge},
        {kVersionMailAddress, Edit, "", 27, 125, 147, 12, kReadOnly | kStaticEdge},
        {-1, Static, kMakerNotice, 44, 48, 95, 8, kStyleNone},
    };
    // Each address is named after the line above it.
    static const ControlLabel kLabels[] = {
        {kVersionWebAddress, RowOfCaption(kControls, SiteLine())},
        {kVersionMailAddress, RowOfCaption(kControls, "■御意見、御感想、バグ情報のメール宛先")},
    };
    static const DialogTemplate kTemplate{
        kVersionDialog,
        "バージョン情報",
        "ＭＳ Ｐゴシック",
        9,
        kModalFrame | kCaption | kSystemMenu,
        kControls,
        kLabels,
    };
    return kTemplate;
}

}  // namespace morvane::res
