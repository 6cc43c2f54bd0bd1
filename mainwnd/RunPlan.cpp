#include "mainwnd/RunPlan.h"

#include <unordered_set>

namespace morvane {

bool StopsRun(PlanAction action) {
    switch (action) {
        case PlanAction::Exists:
        case PlanAction::Duplicate:
        case PlanAction::InvalidName:
        case PlanAction::Folder:
        case PlanAction::Missing:
            return true;
        case PlanAction::Rename:
        case PlanAction::Unchanged:
        case PlanAction::PassOver:
        case PlanAction::Ask:
        case PlanAction::NotReached:
            return false;
    }
    return false;
}

namespace {

// The folder's names as the run would change them, read once: one listing instead of a
// look at the disk for every new name. Names are held by their keys, so a name taken in
// another letter case is taken where the file system ignores case.
class SimulatedFolder {
  public:
    SimulatedFolder(IFolder& folder, const PathRules& paths) : m_paths(paths) {
        for (const FoundEntry& entry : folder.Enumerate("*")) {
            m_names.insert(m_paths.NameKey(entry.name));
        }
    }
    bool Has(const std::string& name) const { return m_names.count(m_paths.NameKey(name)) != 0; }
    bool Produced(const std::string& name) const {
        return m_produced.count(m_paths.NameKey(name)) != 0;
    }
    bool SameEntry(const std::string& name, const std::string& other) const {
        return m_paths.NameKey(name) == m_paths.NameKey(other);
    }
    void Rename(const std::string& oldName, const std::string& newName) {
        m_names.erase(m_paths.NameKey(oldName));
        m_names.insert(m_paths.NameKey(newName));
        m_produced.insert(m_paths.NameKey(newName));
    }

  private:
    const PathRules& m_paths;
    std::unordered_set<std::string> m_names;
    std::unordered_set<std::string> m_produced;
};

// The order of the run's own steps: the question first, then the rename, which refuses
// a bad name before it looks for the file, and succeeds at once for the same name.
PlanAction PlanFile(const std::string& name, const std::string& newName, IFolder& folder,
                    const SimulatedFolder& simulated, const RunInputs& inputs) {
    if (!simulated.Has(name)) {
        return PlanAction::Missing;
    }
    const bool asks = !folder.Access(name, AccessMode::ReadWrite);
    if (!IsPlainNewName(newName) || RefusesNewName(inputs, name, newName)) {
        return PlanAction::InvalidName;
    }
    if (newName == name) {
        return asks ? PlanAction::Ask : PlanAction::Unchanged;
    }
    // A change of letter case alone, where case is ignored, renames the file onto itself.
    if (!simulated.SameEntry(name, newName) && simulated.Has(newName)) {
        return simulated.Produced(newName) ? PlanAction::Duplicate : PlanAction::Exists;
    }
    return asks ? PlanAction::Ask : PlanAction::Rename;
}

}  // namespace

RunPlan PlanRun(const RenameRule& rule, const RunInputs& inputs, std::int32_t firstNumber,
                const std::vector<std::string>& entries, const std::vector<bool>& isFile,
                IFolder& folder, const PathRules& paths) {
    RunPlan plan;
    plan.entries.reserve(entries.size());
    SimulatedFolder simulated(folder, paths);
    std::int32_t number = firstNumber;
    std::string newName;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i];
        if (plan.stopIndex != -1) {
            plan.entries.push_back({name, {}, PlanAction::NotReached});
            continue;
        }
        if (!name.empty() && name[0] == '[') {
            plan.entries.push_back({name, {}, PlanAction::PassOver});
            continue;
        }
        rule.formName(inputs, name, number, newName);
        const PlanAction action = i < isFile.size() && isFile[i]
                                      ? PlanFile(name, newName, folder, simulated, inputs)
                                      : PlanAction::Folder;
        plan.entries.push_back({name, newName, action});
        if (StopsRun(action)) {
            plan.stopIndex = static_cast<int>(i);
            continue;
        }
        if (newName != name) {
            simulated.Rename(name, newName);
            ++plan.renamed;
        }
        if (rule.numbersEntries) {
            ++number;
        }
    }
    return plan;
}

}  // namespace morvane
