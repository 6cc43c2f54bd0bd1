// The preview of the new names: every list entry in the run's order with its new name
// and what the run would do with it, and one line summing up how many files would be
// renamed and where and why the run would stop. It renames nothing; "閉じる", Enter,
// Esc and the close box close it.
#pragma once

#include <string>

#include "Dialog.h"
#include "PlannedRun.h"

namespace morvane {

class CPreviewDlg : public Dialog {
  public:
    CPreviewDlg(IWindowSystem& windowSystem, RunPlan plan);

    // The row text of the report list: the cells separated by NUL bytes.
    static std::string RowOf(const PlannedEntry& entry);
    static std::string ActionCell(const PlannedEntry& entry);
    static const char* ActionText(PlanAction action);
    static std::string SummaryOf(const RunPlan& plan);

  protected:
    bool OnInitDialog() override;
    bool RouteEvent(Event, int) override { return false; }

  private:
    RunPlan m_plan;
};

}  // namespace morvane
