// Writing the model's state into Windows controls. The binding decides when; these only
// make a control show what the model holds, without raising the control's own
// notifications where Windows lets them be avoided.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DialogTemplate.h"
#include "WideApi.h"

#include <commctrl.h>

namespace morvane::win32 {

// The control's text when it differs from what it shows; an edit keeps its caret where
// the user had it, counted from the end, when it has the focus.
void ShowText(HWND control, ControlKind kind, std::string_view text);
std::string ControlText(HWND control);
// A left-aligned static whose text is wider than the template made it (another font
// than the template's) grows to the right, up to the window's edge, rather than cut it.
void GrowToText(HWND label);

// A list box shows the entries in the model's order, able to scroll to its widest.
void ShowEntries(HWND list, const std::vector<std::string>& entries);
void ShowSelection(HWND list, int index);

// A report list: its columns from the template's caption (names separated by tabs), its
// rows drawn on demand from entries whose cells are separated by NUL bytes.
void SetUpReport(HWND view, std::string_view columns);
void ShowReportRows(HWND view, std::size_t count);
void FillReportCell(NMLVDISPINFOW& request, const std::vector<std::string>& entries);

void ShowProgress(HWND bar, int lower, int upper, int pos);
void ShowUpDown(HWND upDown, int lower, int upper, int pos);
void ShowCheck(HWND button, int check);
void ShowLimit(HWND edit, std::size_t limit);

}  // namespace morvane::win32
