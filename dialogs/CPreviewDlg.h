// The preview of the new names: every list entry in the run's order with its new name
// and what the run would do with it, and one line summing up how many files would be
// renamed and where and why the run would stop. It renames nothing; "閉じる", Enter,
// Esc and the close box close it. Where the run would stop at a name held by a file the
// same run renames away and the run through temporary names would go through, the button
// "一時的な名前を経由して実行" closes it with kRunThroughTemporaryNames, and the main
// window makes that run.
#pragma once

#include <string>
#include <vector>

#include "Dialog.h"
#include "PlannedRun.h"

namespace morvane {

class CPreviewDlg : public Dialog {
  public:
    // orderKeys: per entry, the key the list's order put it in place by; empty under the
    // name orders, and the list then has no column for it.
    CPreviewDlg(IWindowSystem& windowSystem, RunPlan plan, std::vector<std::string> orderKeys = {});

    static constexpr int kRunThroughTemporaryNames = 1102;  // the button's id

    // The row text of the report list: the cells separated by NUL bytes.
    static std::string RowOf(const PlannedEntry& entry, const std::string* orderKey = nullptr);
    static std::string ActionCell(const PlannedEntry& entry);
    static const char* ActionText(PlanAction action);
    static std::string SummaryOf(const RunPlan& plan);

  protected:
    bool OnInitDialog() override;
    bool RouteEvent(Event event, int id) override;

  private:
    RunPlan m_plan;
    std::vector<std::string> m_orderKeys;
};

}  // namespace morvane
