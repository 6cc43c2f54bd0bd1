// The events a dialog's event table routes to its handlers.
#pragma once

namespace morvane {

enum class Event {
    Paint,
    QueryDragIcon,
    Click,
    DoubleClick,
    TextChanged,
    FilesDropped,
    Help,     // the help key
    Command,  // a context-menu entry or a shortcut key; the source is the command
    Timer,    // a timer the dialog started elapsed; the source is the timer
};

// Source id of events that come from the window itself rather than a control.
inline constexpr int kWindowSource = 0;

}  // namespace morvane
