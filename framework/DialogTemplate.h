// A dialog template as data: the window's caption and font, and its controls in
// template (tab) order with positions in dialog units. Bindings build windows from it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace morvane {

enum class ControlKind {
    Edit,
    PushButton,
    DefaultPushButton,
    AutoRadio,  // automatic radio button; consecutive radios in template order form one group
    AutoCheckBox,
    GroupBox,
    Static,
    StaticIcon,
    ListBox,
    ProgressBar,
    UpDown,  // its buddy is the control just before it in template order
};

// Style flags of a control row; only what the program relies on.
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kTabStop = 1u << 0,
    kAutoScroll = 1u << 1,
    kDigitsOnly = 1u << 2,  // an edit that refuses typed non-digits
    kMultiLine = 1u << 3,   // an edit with the multi-line style (still one line of text)
    kReadOnly = 1u << 4,    // an edit the user cannot type into
    kStaticEdge = 1u << 5,
    kPushLike = 1u << 6,  // a radio or check box drawn as a push button
    kRaisedFrame = 1u << 7,
    kSorted = 1u << 8,  // a list box that keeps its entries sorted on insertion
    kNotify = 1u << 9,
    kVScroll = 1u << 10,
    kHScroll = 1u << 11,
    kNoIntegralHeight = 1u << 12,
    kCentred = 1u << 13,
    kSmooth = 1u << 14,
    kSetBuddyInt = 1u << 15,  // an up-down that writes its position into its buddy
    kArrowKeys = 1u << 16,
    kAlignRight = 1u << 17,
    kSunken = 1u << 18,
    kTextLeft = 1u << 19,  // a check box with its text on the left
    kDisabled = 1u << 20,  // created disabled
    // A list box shown as rows of columns: its caption names the columns, separated by
    // tabs, and each entry holds its cells separated by NUL bytes (no name holds one).
    kReport = 1u << 21,
    // In a resizable window: how the control follows the window's right and bottom edges.
    kStretchRight = 1u << 22,  // its right edge keeps its distance from the window's
    kStretchDown = 1u << 23,   // its bottom edge keeps its distance from the window's
    kMoveRight = 1u << 24,     // the whole control keeps its distance from the right edge
    kMoveDown = 1u << 25,      // the whole control keeps its distance from the bottom edge
};

// Window style flags of the dialog itself.
enum DialogStyle : unsigned {
    kDialogNone = 0,
    kModalFrame = 1u << 0,
    kCaption = 1u << 1,
    kSystemMenu = 1u << 2,
    kMinimizeBox = 1u << 3,
    kAcceptFiles = 1u << 4,
    kAppWindow = 1u << 5,  // shown in the task bar
    kResizable = 1u << 6,  // a sizing frame; never smaller than the template
};

struct ControlTemplate {
    int id;  // -1 for controls nobody addresses
    ControlKind kind;
    std::string_view caption;  // UTF-8; for a static icon, the icon's resource number as text
    int x, y, w, h;            // dialog units
    unsigned styles;
};

// What labels a control on screen: a static before it or a group box around it, by that
// row's position in template order (the row may have no id). Assistive technology names
// the control after it.
struct ControlLabel {
    int control;
    std::size_t labelRow;
};

// What assistive technology calls a control that no label on screen names.
struct ControlName {
    int control;
    std::string_view name;  // UTF-8
};

struct DialogTemplate {
    int id;
    std::string_view caption;
    std::string_view fontName;
    int pointSize;
    unsigned styles;
    std::span<const ControlTemplate> controls;
    std::span<const ControlLabel> labels = {};  // none: no control is named after a label
    std::span<const ControlName> names = {};
};

// The margin of 7 dialog units that the templates keep around their controls.
inline constexpr int kTemplateMargin = 7;

struct DialogUnitsSize {
    int w = 0;
    int h = 0;
    friend bool operator==(const DialogUnitsSize&, const DialogUnitsSize&) = default;
};

// The client area a template asks for: its controls' farthest right and bottom edges
// and the margin.
constexpr DialogUnitsSize TemplateSize(const DialogTemplate& dialogTemplate) {
    DialogUnitsSize size;
    for (const ControlTemplate& row : dialogTemplate.controls) {
        size.w = row.x + row.w > size.w ? row.x + row.w : size.w;
        size.h = row.y + row.h > size.h ? row.y + row.h : size.h;
    }
    return {size.w + kTemplateMargin, size.h + kTemplateMargin};
}

// The position of a row in template order, for the labels table; past the last row for
// none.
constexpr std::size_t RowOfId(std::span<const ControlTemplate> controls, int id) {
    return static_cast<std::size_t>(std::ranges::find(controls, id, &ControlTemplate::id) -
                                    controls.begin());
}

constexpr std::size_t RowOfCaption(std::span<const ControlTemplate> controls,
                                   std::string_view caption) {
    return static_cast<std::size_t>(
        std::ranges::find(controls, caption, &ControlTemplate::caption) - controls.begin());
}

// Whether every label is a row of the controls: what a template's table asserts.
constexpr bool LabelsAreRows(std::span<const ControlLabel> labels,
                             std::span<const ControlTemplate> controls) {
    return std::ranges::all_of(
        labels, [&](const ControlLabel& label) { return label.labelRow < controls.size(); });
}

constexpr bool HasStyle(const ControlTemplate& control, unsigned style) {
    return (control.styles & style) != 0;
}

// How far each edge of a control moves when a resizable window has grown by dx and dy: as
// its styles say (kStretchRight, kStretchDown, kMoveRight, kMoveDown).
struct EdgeShift {
    int left, top, right, bottom;
};
constexpr EdgeShift FollowWindowEdges(const ControlTemplate& control, int dx, int dy) {
    return {HasStyle(control, kMoveRight) ? dx : 0, HasStyle(control, kMoveDown) ? dy : 0,
            HasStyle(control, kStretchRight | kMoveRight) ? dx : 0,
            HasStyle(control, kStretchDown | kMoveDown) ? dy : 0};
}

// Buttons, check boxes and lists take a command, so Tab reaches them even where the
// template gives no tab stop: the window is usable without a mouse. An edit without a
// stop is one nobody types into.
constexpr bool TakesFocus(const ControlTemplate& control) {
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::AutoRadio:
        case ControlKind::AutoCheckBox:
        case ControlKind::ListBox:
            return true;
        case ControlKind::Edit:
        case ControlKind::GroupBox:
        case ControlKind::Static:
        case ControlKind::StaticIcon:
        case ControlKind::ProgressBar:
        case ControlKind::UpDown:
            return HasStyle(control, kTabStop);
    }
    return false;
}

// One cell of a report list's entry (see kReport); empty past the last cell.
constexpr std::string_view ReportCell(std::string_view row, int column) {
    for (int i = 0; i < column; ++i) {
        const std::size_t end = row.find('\0');
        if (end == std::string_view::npos) {
            return {};
        }
        row.remove_prefix(end + 1);
    }
    return row.substr(0, row.find('\0'));
}

}  // namespace morvane
