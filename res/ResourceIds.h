// Resource numbers: dialog templates, the icon, and the controls of each dialog.
#pragma once

namespace morvane::res {

// A control is looked up inside its own dialog, so control numbers have to be unique within one
// template but may repeat between templates.
inline constexpr int kMainDialog = 102;
inline constexpr int kPropertyDialog = 136;
inline constexpr int kVersionDialog = 138;
inline constexpr int kPreviewDialog = 140;
inline constexpr int kReplaceDialog = 142;
// The icon rows of the main and version templates spell this number as their caption, "128", and
// WriteResourceScript stores the icon under it. Change them together.
inline constexpr int kIcon = 128;

// Main window (template 102).
inline constexpr int kFolderEdit = 1000;
inline constexpr int kBrowseButton = 1001;
inline constexpr int kCandidateList = 1002;
inline constexpr int kExtensionEdit = 1003;
inline constexpr int kNewNameEdit = 1004;
inline constexpr int kStartNumberEdit = 1005;
inline constexpr int kDigitsEdit = 1006;
inline constexpr int kNewExtensionEdit = 1007;
inline constexpr int kStartButton = 1009;
inline constexpr int kProgress = 1010;
inline constexpr int kStatusLine = 1011;
inline constexpr int kNewNameLabel = 1014;
inline constexpr int kExtensionLabel = 1015;
inline constexpr int kDigitsLabel = 1016;
inline constexpr int kStartNumberLabel = 1017;
inline constexpr int kIconStatic = 1018;
inline constexpr int kRefreshButton = 1019;
inline constexpr int kSerialMode = 1020;
inline constexpr int kUpperMode = 1021;
inline constexpr int kLowerMode = 1022;
inline constexpr int kOptionsGroup = 1023;
inline constexpr int kPropertiesButton = 1024;
inline constexpr int kFolderGroup = 1025;
inline constexpr int kListGroup = 1026;
inline constexpr int kRenameInfoGroup = 1027;
inline constexpr int kCountLabel = 1028;
inline constexpr int kDrivesButton = 1029;
// Stands apart from the other three mode buttons, 1020 to 1022. A range from the first mode to
// this one would also take in 1023 to 1029, which are group boxes, a label and other buttons.
inline constexpr int kExtensionMode = 1030;
inline constexpr int kCountCaption = 1031;
// The same number as kPropLocation in template 136.
inline constexpr int kNewExtensionLabel = 1032;
// The same number as kPropArchive in template 136, so the dialog has to be known before the number
// means anything.
inline constexpr int kDigitsUpDown = 1043;
inline constexpr int kVersionButton = 1047;
// The same number as kVersionWebAddress in template 138.
inline constexpr int kHelpButton = 1048;
inline constexpr int kRememberFolder = 1049;

// Commands of the candidate list's context menu and their shortcut keys.
inline constexpr int kPreviewCommand = 32771;
// The commands start at 32771, far above the highest control number, 1122, so the two kinds can't
// collide.
inline constexpr int kUndoCommand = 32772;
inline constexpr int kReplaceCommand = 32773;
// The list's order: the submenu's choices and its reverse item.
inline constexpr int kOrderByNameCommand = 32800;
// The submenu's numbers run without a gap: five orders from 32800 to 32804, then the reverse item
// at 32805.
inline constexpr int kOrderNaturalCommand = 32801;
inline constexpr int kOrderByModifiedCommand = 32802;
inline constexpr int kOrderByTakenCommand = 32803;
inline constexpr int kOrderBySizeCommand = 32804;
inline constexpr int kOrderReversedCommand = 32805;

// Commands of the candidate list's own keys.
inline constexpr int kOpenEntryCommand = 32781;  // Ctrl+Enter, Alt+Down
inline constexpr int kBackCommand = 32782;       // Backspace, Alt+Up

// File properties (template 136).
inline constexpr int kPropLocation = 1032;
inline constexpr int kPropSize = 1033;
inline constexpr int kPropCreated = 1039;
inline constexpr int kPropModified = 1040;
inline constexpr int kPropReadOnly = 1042;
inline constexpr int kPropArchive = 1043;
inline constexpr int kPropHidden = 1044;
inline constexpr int kPropSystem = 1045;

// Version (template 138).
inline constexpr int kVersionWebAddress = 1048;
inline constexpr int kVersionMailAddress = 1050;

// Preview of the new names (template 140).
inline constexpr int kPreviewList = 1100;
inline constexpr int kPreviewSummary = 1101;
// The close button beside it has no constant; the template gives it 1, the standard OK number.
inline constexpr int kPreviewThroughTemporaryNames = 1102;

// Find and replace in the names (template 142).
inline constexpr int kReplaceFindEdit = 1110;
inline constexpr int kReplaceWithEdit = 1111;
inline constexpr int kReplaceRegex = 1112;
inline constexpr int kReplaceIgnoreCase = 1113;
inline constexpr int kReplaceExtension = 1114;
inline constexpr int kReplaceCompose = 1115;
inline constexpr int kReplaceAsciiHalfWidth = 1116;
inline constexpr int kReplaceKanaFullWidth = 1117;
inline constexpr int kReplaceSpaceHalfWidth = 1118;
inline constexpr int kReplacePatternError = 1119;
inline constexpr int kReplaceList = 1120;
inline constexpr int kReplaceSummary = 1121;
// The close button beside it has no constant either, but its number is 2, so it acts as Cancel
// rather than OK.
inline constexpr int kReplaceRun = 1122;

}  // namespace morvane::res
