#include "CPreviewDlg.h"

#include "ResourceIds.h"
#include "Templates.h"

namespace morvane {

using namespace res;

CPreviewDlg::CPreviewDlg(IWindowSystem& windowSystem, RunPlan plan)
    : Dialog(PreviewDialogTemplate(), windowSystem), m_plan(std::move(plan)) {}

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
        case PlanAction::NotReached:
            return "";
    }
    return "";
}

// Where the run stops at an entry it asks about first, the row says both, in that order.
std::string CPreviewDlg::ActionCell(const PlannedEntry& entry) {
    std::string cell;
    if (entry.asks && StopsRun(entry.action)) {
        cell.append(ActionText(PlanAction::Ask)).append(" → ");
    }
    return cell.append(ActionText(entry.action));
}

std::string CPreviewDlg::RowOf(const PlannedEntry& entry) {
    std::string row;
    row.reserve(entry.oldName.size() + entry.newName.size() + 40);
    row.append(entry.oldName).append(1, '\0').append(entry.newName).append(1, '\0');
    row.append(ActionCell(entry));
    return row;
}

std::string CPreviewDlg::SummaryOf(const RunPlan& plan) {
    std::string summary = std::to_string(plan.renamed) + " 個のファイル名を変更";
    if (plan.stopIndex == -1) {
        return summary + "します";
    }
    const PlannedEntry& stop = plan.entries[static_cast<std::size_t>(plan.stopIndex)];
    return summary + "したあと、" + std::to_string(plan.stopIndex + 1) + " 行目の「" +
           stop.oldName + "」で" + (stop.asks ? "確認のあと" : "") + "止まります（" +
           ActionText(stop.action) + "）";
}

bool CPreviewDlg::OnInitDialog() {
    std::vector<std::string> rows;
    rows.reserve(m_plan.entries.size());
    for (const PlannedEntry& entry : m_plan.entries) {
        rows.push_back(RowOf(entry));
    }
    Model().ReplaceEntries(kPreviewList, std::move(rows));
    Model().SetText(kPreviewSummary, SummaryOf(m_plan));
    return true;
}

}  // namespace morvane
