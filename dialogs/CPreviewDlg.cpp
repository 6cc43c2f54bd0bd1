/*
 * Shows a run plan that was worked out beforehand: the constructor takes the plan and the order
 * keys, and OnInitDialog turns them into list rows, a summary line and the state of one button.
 * The static functions build the texts from their arguments alone, so they need no open dialog.
 * RouteEvent handles just that button: it closes the dialog with the button's id as the result,
 * for the caller to act on.
 */
#include "CPreviewDlg.h"

#include "ResourceIds.h"
#include "Templates.h"

namespace morvane {

using namespace res;

// The header gives the button's id as a plain number. OnInitDialog enables the button by the
// resource id and RouteEvent matches the header's number, so the build stops if the two part.
static_assert(CPreviewDlg::kRunThroughTemporaryNames == kPreviewThroughTemporaryNames);

// The template is picked while orderKeys still holds its keys: the base class is initialised
// before the members, so the move comes after the test.
CPreviewDlg::CPreviewDlg(IWindowSystem& windowSystem, RunPlan plan,
                         std::vector<std::string> orderKeys)
    : Dialog(PreviewDialogTemplate(orderKeys.empty() ? PreviewColumns::Names
                                                     : PreviewColumns::WithOrderKey),
             windowSystem),
      m_plan(std::move(plan)),
      m_orderKeys(std::move(orderKeys)) {}

const char* CPreviewDlg::ActionText(PlanAction action) {
    switch (action) {
        case PlanAction::Rename:
            return "変更";
        case PlanAction::Unchanged:
            return "変更なし";
        case PlanAction::PassOver:
            return "スキップ";
        case PlanAction::Ask:
            return "確認";
        case PlanAction::Exists:
            return "既に存在します";
        case PlanAction::Duplicate:
            return "同じ名前が重複します";
        case PlanAction::InvalidName:
            return "使用できない文字";
        case PlanAction::ReservedName:
            return "使用できない名前";
        case PlanAction::NameTooLong:
            return "長すぎる名前";
        case PlanAction::NotWritable:
            return "書き込めません";
        case PlanAction::InUse:
            return "使用中";
        case PlanAction::Folder:
            return "フォルダ";
        case PlanAction::Missing:
            return "見つかりません";
        case PlanAction::Declined:
            return "スキップ";
        case PlanAction::NotReached:
            return "";
    }
    return "";
}

// Where the run stops at an entry it asks about first, the row says both, in that order.
std::string CPreviewDlg::ActionCell(const PlannedEntry& entry) {
    // An entry that asks and then meets a file in use reads "確認 → 使用中"; one that asks and can then
    // be renamed reads just "変更".
    std::string cell;
    if (entry.asks && StopsRun(entry.action)) {
        cell.append(ActionText(PlanAction::Ask)).append(" → ");
    }
    return cell.append(ActionText(entry.action));
}

std::string CPreviewDlg::RowOf(const PlannedEntry& entry, const std::string* orderKey) {
    std::string row;
    row.reserve(entry.oldName.size() + entry.newName.size() + 40);
    // append(1, '\0') adds a real NUL byte, where a "\0" literal would count as an empty string.
    row.append(entry.oldName).append(1, '\0').append(entry.newName).append(1, '\0');
    if (orderKey != nullptr) {
        row.append(*orderKey).append(1, '\0');
    }
    row.append(ActionCell(entry));
    return row;
}

std::string CPreviewDlg::SummaryOf(const RunPlan& plan) {
    std::string summary = std::to_string(plan.renamed) + " 個のファイル名を変更";
    if (plan.stopIndex == -1) {
        return summary + "します";
    }
    const PlannedEntry& stop = plan.entries[static_cast<std::size_t>(plan.stopIndex)];
    // stopIndex counts from 0 and the rows from 1, so a stopIndex of 2 is shown as row 3.
    summary += "したあと、" + std::to_string(plan.stopIndex + 1) + " 行目の「" + stop.oldName +
               "」で" + (stop.asks ? "確認のあと" : "") + "止まります（" + ActionText(stop.action) +
               "）";
    if (!plan.stopsAtOwnName) {
        return summary;
    }
    summary += "\n「" + stop.newName + "」は、この実行で名前が変わるファイルの名前です";
    return summary + (plan.temporaryNamesGoThrough
                          ? "。一時的な名前を経由すれば、すべて変更できます"
                          : "が、一時的な名前を経由しても止まります");
}

bool CPreviewDlg::RouteEvent(Event event, int id) {
    if (event == Event::Click && id == kRunThroughTemporaryNames) {
        EndDialog(kRunThroughTemporaryNames);
        return true;
    }
    return false;
}

bool CPreviewDlg::OnInitDialog() {
    std::vector<std::string> rows;
    rows.reserve(m_plan.entries.size());
    for (std::size_t i = 0; i < m_plan.entries.size(); ++i) {
        // Without order keys each row gets a null key and so one cell fewer, matching the template
        // without that column.
        rows.push_back(
            RowOf(m_plan.entries[i], i < m_orderKeys.size() ? &m_orderKeys[i] : nullptr));
    }
    Model().ReplaceEntries(kPreviewList, std::move(rows));
    Model().SetText(kPreviewSummary, SummaryOf(m_plan));
    Model().Enable(kPreviewThroughTemporaryNames, m_plan.temporaryNamesGoThrough);
    return true;
}

}  // namespace morvane
