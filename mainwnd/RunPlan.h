// The one plan of a run: what the start command, the preview and the journal all go by.
// It is made from the list through the rule table without touching a file: for each entry
// its kind, its new name, its number and what the run expects to do with it (rename,
// leave as it is, ask, pass over, or stop, with the reason). What the volume allows (its
// limit for a name, whether it ignores letter case, whether it or the folder can be
// written, what holds a file) comes from the folder held open.
//
// Every question is first taken as answered Yes, the answer that lets the run go
// furthest; the run tells the planner where the user said No (the entry then uses no
// number) and the planner forms the steps after it again, so no other code walks a run.
// The plan needs no window: find-and-replace and the command line make theirs the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "PlannedRun.h"
#include "RenameRules.h"

namespace morvane {

// How the run reaches the new names: each file straight to its new name, or every file
// first to a temporary name of its own and then to its new name, so that a name held by a
// file the same run renames away is free by the time it is given (shifts, swaps, cycles).
enum class Passage : std::uint8_t { Direct, TemporaryNames };

// What a plan is made from. isFile[i] says whether entries[i] stands for a file; a
// folder, back or drive entry names none, whatever its text.
struct PlanSource {
    const RenameRule& rule;
    const RunInputs& inputs;
    std::int32_t firstNumber;
    const std::vector<std::string>& entries;
    const std::vector<bool>& isFile;
    // The entries of the folder the plan is made in other than the files among entries,
    // listed there moments before by a caller that read them for its list anyway (the
    // files are entries of the same listing); null: the planner lists the folder.
    const std::vector<FoundEntry>* listed = nullptr;
};

// Asks a planner for a plan made a slice at a time, by PlanSlice.
struct InSlices {};

class RunPlanner {
  public:
    // Makes the plan at once; folder is the run's folder, whose names are compared by the
    // file system's rules. The source and the folder must outlive the planner. A planner
    // of the same source given as examinedBy lends what it read of the files; to a plan
    // through temporary names, made moments after it, also the folder's names it listed.
    RunPlanner(const PlanSource& source, IFolder& folder, const PathRules& paths, Passage passage,
               const RunPlanner* examinedBy = nullptr);
    // The direct run's planner that plans nothing until asked, so that a window planning
    // again as the user types stays responsive and can drop a plan half made.
    RunPlanner(const PlanSource& source, IFolder& folder, const PathRules& paths, InSlices,
               const RunPlanner* examinedBy = nullptr);
    ~RunPlanner();
    RunPlanner(const RunPlanner&) = delete;
    RunPlanner& operator=(const RunPlanner&) = delete;

    // Plans up to count more entries; true once every entry is planned.
    bool PlanSlice(std::size_t count);

    const RunPlan& Plan() const { return m_plan; }
    RunPlan TakePlan() { return std::move(m_plan); }

    // The user answered No about entry index: it keeps its name and uses no number, and
    // the steps after it are formed again.
    void Decline(std::size_t index);
    // The disk allowed the rename of entry index that the plan said would stop the run
    // (the folder changed since the plan was made): the steps after it are formed again.
    void RenamedAfterAll(std::size_t index);
    // Whether name is taken in the folder, as it was or as the plan leaves it.
    bool Taken(const std::string& name) const;
    // The identity of entry index's file as the plan found it, where the look it took at
    // the file told it; the disk may have changed since.
    std::optional<FileIdentity> IdentityFound(std::size_t index) const;
    // What the plan read of the folder's volume.
    const VolumeFacts& Volume() const { return m_volume; }

  private:
    class Simulation;
    void LendFacts(const RunPlanner* examinedBy);
    void MakeTemporaryPlan(const Simulation& listed);
    void PlanFrom(std::size_t first);
    void PlanEntry(std::size_t index, std::string& newName);
    void Unwind(std::size_t first);
    const EntryFacts& FactsOf(std::size_t index);
    void ExamineFrom(std::size_t index);
    bool WillExamine(std::size_t index) const;
    bool Renames(std::size_t index) const;
    void FreeNamesBefore(std::size_t stop);

    PlanSource m_source;
    IFolder& m_folder;
    const PathRules& m_paths;
    Passage m_passage;
    VolumeFacts m_volume;
    std::unique_ptr<Simulation> m_simulation;
    std::vector<EntryFacts> m_facts;  // read once per entry, in m_examined
    std::vector<std::uint8_t> m_examined;
    std::size_t m_lookAhead = 0;  // how many entries the next look at the folder reaches over
    std::vector<std::uint8_t> m_declined;
    std::int32_t m_number = 0;  // the number the next numbered entry takes
    RunPlan m_plan;
    std::string m_keys[2];  // a step's two keys, in storage each step uses again
};

// The plan the preview shows: the direct run's, and where that run would stop at a name
// taken by a file the same run renames away, whether the run through temporary names
// would go through.
RunPlan PlanRun(const PlanSource& source, IFolder& folder, const PathRules& paths);
// The same from a direct planner whose plan is whole; its plan is taken.
RunPlan PreviewPlan(RunPlanner& direct, const PlanSource& source, IFolder& folder,
                    const PathRules& paths);

}  // namespace morvane
