#include "RunPlan.h"

#include <unordered_set>

namespace morvane {

namespace {

// The folder's names as the run would change them, read once: one listing instead of a
// look at the disk for every new name. Names are held by their keys, so a name taken in
// another letter case is taken where the file system or the volume ignores case.
class SimulatedFolder {
  public:
    SimulatedFolder(IFolder& folder, const PathRules& paths, bool ignoresCase)
        : m_paths(paths), m_ignoresCase(ignoresCase) {
        for (const FoundEntry& entry : folder.Enumerate("*")) {
            m_names.insert(Key(entry.name));
        }
    }
    bool Has(const std::string& name) const { return m_names.count(Key(name)) != 0; }
    bool Produced(const std::string& name) const { return m_produced.count(Key(name)) != 0; }
    bool SameEntry(const std::string& name, const std::string& other) const {
        return Key(name) == Key(other);
    }
    void Rename(const std::string& oldName, const std::string& newName) {
        m_names.erase(Key(oldName));
        m_names.insert(Key(newName));
        m_produced.insert(Key(newName));
    }

  private:
    // A volume that ignores case folds ASCII letters, as FAT does.
    std::string Key(const std::string& name) const {
        std::string key = m_paths.NameKey(name);
        if (m_ignoresCase) {
            for (char& c : key) {
                if (c >= 'a' && c <= 'z') {
                    c = static_cast<char>(c - 'a' + 'A');
                }
            }
        }
        return key;
    }

    const PathRules& m_paths;
    bool m_ignoresCase;
    std::unordered_set<std::string> m_names;
    std::unordered_set<std::string> m_produced;
};

// What the run would do with one file, from the folder's and the volume's facts.
class FilePlanner {
  public:
    FilePlanner(IFolder& folder, const PathRules& paths, const RunInputs& inputs)
        : m_folder(folder),
          m_paths(paths),
          m_inputs(inputs),
          m_volume(folder.Volume()),
          m_simulated(folder, paths, m_volume.ignoresCase) {}

    // The order of the run's own steps: the question first, then the rename, which
    // refuses a bad name before it looks for the file, succeeds at once for the same
    // name, and then meets what the volume, the folder and the file allow, in the order
    // the system checks them.
    PlannedEntry Plan(const std::string& name, const std::string& newName) {
        const EntryFacts entry = m_folder.Examine(name);
        const bool asks = !entry.readWrite;
        PlanAction action = RefusedName(name, newName);
        if (action == PlanAction::Rename) {
            action = VolumeAction(name, newName, entry);
        }
        if (action == PlanAction::Rename && asks) {
            action = PlanAction::Ask;
        }
        return {name, newName, action, asks};
    }
    void Renamed(const std::string& name, const std::string& newName) {
        m_simulated.Rename(name, newName);
    }

  private:
    PlanAction RefusedName(const std::string& name, const std::string& newName) const {
        if (RefusesNewName(m_inputs, name, newName)) {
            return PlanAction::InvalidName;
        }
        switch (m_paths.CheckNewName(newName)) {
            case NameVerdict::Holds:
                break;
            case NameVerdict::BadCharacter:
                return PlanAction::InvalidName;
            case NameVerdict::Reserved:
                return PlanAction::ReservedName;
        }
        if (!m_simulated.Has(name)) {
            return PlanAction::Missing;
        }
        return newName == name ? PlanAction::Unchanged : PlanAction::Rename;
    }

    PlanAction VolumeAction(const std::string& name, const std::string& newName,
                            const EntryFacts& entry) const {
        if (m_volume.readOnly) {
            return PlanAction::NotWritable;
        }
        if (NameLength(newName, m_volume.nameUnits) > m_volume.nameLimit) {
            return PlanAction::NameTooLong;
        }
        // A change of letter case alone, where case is ignored, renames the file onto itself.
        if (!m_simulated.SameEntry(name, newName) && m_simulated.Has(newName)) {
            return m_simulated.Produced(newName) ? PlanAction::Duplicate : PlanAction::Exists;
        }
        if (!m_volume.folderWritable) {
            return PlanAction::NotWritable;
        }
        switch (entry.hold) {
            case EntryHold::None:
                return PlanAction::Rename;
            case EntryHold::Protected:
                return PlanAction::NotWritable;
            case EntryHold::InUse:
                return PlanAction::InUse;
        }
        return PlanAction::Rename;
    }

    IFolder& m_folder;
    const PathRules& m_paths;
    const RunInputs& m_inputs;
    const VolumeFacts m_volume;
    SimulatedFolder m_simulated;
};

}  // namespace

RunPlan PlanRun(const RenameRule& rule, const RunInputs& inputs, std::int32_t firstNumber,
                const std::vector<std::string>& entries, const std::vector<bool>& isFile,
                IFolder& folder, const PathRules& paths) {
    RunPlan plan;
    plan.entries.reserve(entries.size());
    FilePlanner planner(folder, paths, inputs);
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
        // A folder, back or drive entry is asked about, then cannot be renamed.
        plan.entries.push_back(i < isFile.size() && isFile[i]
                                   ? planner.Plan(name, newName)
                                   : PlannedEntry{name, newName, PlanAction::Folder, true});
        if (StopsRun(plan.entries.back().action)) {
            plan.stopIndex = static_cast<int>(i);
            continue;
        }
        if (newName != name) {
            planner.Renamed(name, newName);
            ++plan.renamed;
        }
        if (rule.numbersEntries) {
            ++number;
        }
    }
    return plan;
}

}  // namespace morvane
