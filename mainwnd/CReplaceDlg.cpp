/*
 * Turns the dialog's fields into a search rule and plans the renames it would cause, a slice per
 * timer tick. Opening the dialog or changing a field or check box reads the options again and
 * restarts planning, so the rule, the planner and the run button follow the latest search. A
 * finished plan replaces the table and summary and decides whether the run button is enabled.
 * Running only ends the dialog with a code; the caller then takes the options and the passage from
 * it.
 */
#include "CReplaceDlg.h"

#include "CPreviewDlg.h"
#include "Templates.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kPlanningText = "変更後の名前を確かめています…";

// ReadOptions reads these same seven check boxes. One left out here would still be read, but
// clicking it would not start a new plan.
constexpr int kSearchControls[] = {
    kReplaceRegex,          kReplaceIgnoreCase,    kReplaceExtension,      kReplaceCompose,
    kReplaceAsciiHalfWidth, kReplaceKanaFullWidth, kReplaceSpaceHalfWidth,
};

bool IsSearchControl(int id) {
    for (int control : kSearchControls) {
        if (control == id) {
            return true;
        }
    }
    return false;
}

// The characters before a byte offset: the user counts characters, PCRE2 bytes.
std::size_t CharactersBefore(const std::string& text, std::size_t offset) {
    // Counts the UTF-8 bytes that do not continue a character (10xxxxxx). For "あ(" and offset 3
    // only the first of three bytes counts, giving 1, which StartPlan reports as character 2.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1u : 0u;
    }
    return characters;
}

}  // namespace

// The parameters are moved from before m_source is built, so it takes the members instead. This
// relies on m_inputs, m_entries and m_isFile being declared before m_source.
CReplaceDlg::CReplaceDlg(IWindowSystem& windowSystem, std::vector<std::string> entries,
                         std::vector<bool> isFile, IFolder& folder, const PathRules& paths)
    : Dialog(ReplaceDialogTemplate(), windowSystem),
      m_entries(std::move(entries)),
      m_isFile(std::move(isFile)),
      m_folder(folder),
      m_paths(paths),
      m_source{RuleOf(RunKind::Replace), m_inputs, 1, m_entries, m_isFile} {}

CReplaceDlg::~CReplaceDlg() = default;

// Judges by the last whole plan, so it matches the current search only once planning is over, as
// OnRun requires before it ends the dialog.
Passage CReplaceDlg::RunPassage() const {
    return m_plan.stopIndex != -1 && m_plan.temporaryNamesGoThrough ? Passage::TemporaryNames
                                                                    : Passage::Direct;
}

bool CReplaceDlg::OnInitDialog() {
    ReadOptions();
    StartPlan();
    return true;
}

bool CReplaceDlg::RouteEvent(Event event, int id) {
    switch (event) {
        case Event::TextChanged:
            if (id == kReplaceFindEdit || id == kReplaceWithEdit) {
                OnSearchChanged();
                return true;
            }
            return false;
        case Event::Click:
            if (IsSearchControl(id)) {
                OnSearchChanged();
                return true;
            }
            if (id == kReplaceRun) {
                OnRun();
                return true;
            }
            return false;
        case Event::Timer:
            if (id == kPlanTimer) {
                OnPlanTick();
                return true;
            }
            return false;
        case Event::Paint:
        case Event::QueryDragIcon:
        case Event::DoubleClick:
        case Event::FilesDropped:
        case Event::Help:
        case Event::Command:
            return false;
    }
    return false;
}

void CReplaceDlg::OnSearchChanged() {
    ReadOptions();
    StartPlan();
}

void CReplaceDlg::ReadOptions() {
    const DialogModel& model = Model();
    m_options.findText = model.Text(kReplaceFindEdit);
    m_options.replacement = model.Text(kReplaceWithEdit);
    m_options.regex = model.Check(kReplaceRegex) == 1;
    m_options.ignoreCase = model.Check(kReplaceIgnoreCase) == 1;
    m_options.includeExtension = model.Check(kReplaceExtension) == 1;
    m_options.fixes.composeVoicedMarks = model.Check(kReplaceCompose) == 1;
    m_options.fixes.asciiHalfWidth = model.Check(kReplaceAsciiHalfWidth) == 1;
    m_options.fixes.kanaFullWidth = model.Check(kReplaceKanaFullWidth) == 1;
    m_options.fixes.spaceHalfWidth = model.Check(kReplaceSpaceHalfWidth) == 1;
}

// Drops the plan half made (what it read of the files is kept) and starts a new one on
// the next ticks. A search that does not compile is shown at once and plans nothing.
void CReplaceDlg::StartPlan() {
    auto rule = std::make_unique<ReplaceRule>(m_options);
    // A plain pointer that owns nothing. It is moved to the new rule before the assignment to
    // m_rule below destroys the old one.
    m_inputs.replace = rule.get();
    // Only an interrupted plan still has its planner here. After a finished one m_planner is null,
    // and moving it would throw away what m_examined holds.
    if (m_planner) {
        m_examined = std::move(m_planner);
    }
    m_rule = std::move(rule);
    DialogModel& model = Model();
    // m_plan still describes the previous search until the last tick, so the button must not start
    // a run meanwhile.
    model.Enable(kReplaceRun, false);
    if (const std::optional<SearchError>& error = m_rule->Error()) {
        WindowSystem().KillTimer(*this, kPlanTimer);
        const bool inFind = error->field == SearchError::Field::FindText;
        const std::string& text = inFind ? m_options.findText : m_options.replacement;
        model.SetText(kReplacePatternError,
                      std::string("「") + (inFind ? "検索する文字列" : "置換後の文字列") + "」の " +
                          std::to_string(CharactersBefore(text, error->offset) + 1) +
                          " 文字目: " + error->message);
        ShowNamesAlone();
        return;
    }
    model.SetText(kReplacePatternError, "");
    model.SetText(kReplaceSummary, kPlanningText);
    m_planner =
        std::make_unique<RunPlanner>(m_source, m_folder, m_paths, InSlices{}, m_examined.get());
    WindowSystem().SetTimer(*this, kPlanTimer, 0);
}

void CReplaceDlg::OnPlanTick() {
    if (!m_planner) {
        WindowSystem().KillTimer(*this, kPlanTimer);
        return;
    }
    // False means entries remain and the timer keeps ticking. With slices of 4096, 10,000 entries
    // need at least three ticks.
    if (!m_planner->PlanSlice(kSliceSize)) {
        return;
    }
    WindowSystem().KillTimer(*this, kPlanTimer);
    // The plan is taken from the planner before the planner moves to m_examined. That move also
    // makes Planning() false, which OnRun needs once ShowPlan enables the button.
    m_plan = PreviewPlan(*m_planner, m_source, m_folder, m_paths);
    m_examined = std::move(m_planner);
    ShowPlan();
}

// The table and the summary in the preview's words. The run goes through when the plan
// does, or where it stops only at a name that the run through temporary names frees.
void CReplaceDlg::ShowPlan() {
    std::vector<std::string> rows;
    rows.reserve(m_plan.entries.size());
    for (const PlannedEntry& entry : m_plan.entries) {
        rows.push_back(CPreviewDlg::RowOf(entry));
    }
    DialogModel& model = Model();
    model.ReplaceEntries(kReplaceList, std::move(rows));
    model.SetText(kReplaceSummary, CPreviewDlg::SummaryOf(m_plan));
    // Usually empty, which clears the line.
    model.SetText(kReplacePatternError, LimitText());
    // A plan without a stop that renames nothing leaves the button disabled. One that stops at
    // entry 4 enables it only if temporary names get past that entry.
    const bool goesThrough =
        m_plan.stopIndex == -1 ? m_plan.renamed > 0 : m_plan.temporaryNamesGoThrough;
    model.Enable(kReplaceRun, goesThrough);
}

// While the search does not compile: the names as they are, nothing planned.
void CReplaceDlg::ShowNamesAlone() {
    m_planner.reset();
    m_plan = RunPlan();
    std::vector<std::string> rows;
    rows.reserve(m_entries.size());
    for (const std::string& entry : m_entries) {
        // The count form appends two real NUL characters, so "a.txt" becomes a row of seven. A
        // literal "\0\0" would read as an empty C string and add nothing.
        rows.push_back(entry + std::string(2, '\0'));
    }
    Model().ReplaceEntries(kReplaceList, std::move(rows));
    Model().SetText(kReplaceSummary, "");
}

// A search that gave up on a name at its limits forms no name for it, and the plan
// stops there; the line under the fields says why.
std::string CReplaceDlg::LimitText() const {
    if (m_plan.stopIndex == -1) {
        return {};
    }
    const PlannedEntry& stop = m_plan.entries[static_cast<std::size_t>(m_plan.stopIndex)];
    std::string newName;
    // The plan does not tell this cause apart from other invalid names, so the search is repeated
    // on that one name. The cheaper tests come first and spare the repeat in other cases.
    if (stop.action != PlanAction::InvalidName || !stop.newName.empty() ||
        m_rule->FormName(stop.oldName, newName) != ReplaceOutcome::LimitReached) {
        return {};
    }
    return "「" + stop.oldName + "」で検索が上限に達しました。検索する文字列を見直してください";
}

// After a search that does not compile, Planning() is false too, and only the disabled button
// stops the run.
void CReplaceDlg::OnRun() {
    if (Planning() || !Model().IsEnabled(kReplaceRun)) {
        return;
    }
    EndDialog(kRun);
}

}  // namespace morvane
