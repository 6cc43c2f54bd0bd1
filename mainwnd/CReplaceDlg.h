// The find-and-replace dialog "名前の置換": the search, its options and the character
// fixes on top; below, every entry of the main window's list with its new name and what
// the run would do, in the preview's words, and a summary line. The plan is made again
// whenever the user changes the search, a slice of entries per timer tick, so the window
// keeps taking keys on a folder of 100,000 files: a change drops the plan half made and
// starts a new one. "実行" is enabled only while a whole plan goes through and renames
// something; it ends the dialog with kRun, and the main window makes the run with the
// same options through its own run, journal and undo. "閉じる", Esc and the close box
// close it without renaming.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Dialog.h"
#include "ResourceIds.h"
#include "RunPlan.h"

namespace morvane {

class CReplaceDlg : public Dialog {
  public:
    // The list's entries and their kinds as the main window holds them, and its folder,
    // held open while the dialog is; the folder and the path rules must outlive it.
    CReplaceDlg(IWindowSystem& windowSystem, std::vector<std::string> entries,
                std::vector<bool> isFile, IFolder& folder, const PathRules& paths);
    ~CReplaceDlg() override;

    static constexpr int kRun = res::kReplaceRun;  // the end code of "実行"
    static constexpr int kPlanTimer = 1;
    // Entries planned per tick: a few milliseconds of work even for a regular expression.
    static constexpr std::size_t kSliceSize = 4096;

    // The options as the user left them, for the run.
    const ReplaceOptions& Options() const { return m_options; }
    // Through temporary names where only they let the run go through (a swap, a shift).
    Passage RunPassage() const;
    // Whether a plan is being made; the table shows the last whole one until it is done.
    bool Planning() const { return m_planner != nullptr; }

  protected:
    bool OnInitDialog() override;
    // Enter in a field, on a check box or in the table: the dialog has no OK, and
    // closing it would drop the user's search unseen. Enter on a button clicks it.
    void OnOK() override {}
    bool RouteEvent(Event event, int id) override;

  private:
    void OnSearchChanged();
    void OnPlanTick();
    void OnRun();
    void ReadOptions();
    void StartPlan();
    void ShowPlan();
    void ShowNamesAlone();
    std::string LimitText() const;

    std::vector<std::string> m_entries;
    std::vector<bool> m_isFile;
    IFolder& m_folder;
    const PathRules& m_paths;
    ReplaceOptions m_options;
    std::unique_ptr<ReplaceRule> m_rule;
    RunInputs m_inputs;
    PlanSource m_source;
    std::unique_ptr<RunPlanner> m_planner;   // the plan being made
    std::unique_ptr<RunPlanner> m_examined;  // the last planner, lending what it read
    RunPlan m_plan;                          // the last whole plan
};

}  // namespace morvane
