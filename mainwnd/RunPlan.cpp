#include "RunPlan.h"

#include <algorithm>

#include "NameKeySet.h"

namespace morvane {

namespace {

// A name's key as the volume compares names, into key: where it ignores case, a name
// taken in another letter case is the same name.
void VolumeKey(const PathRules& paths, std::string_view name, bool ignoresCase, std::string& key) {
    paths.NameKeyInto(name, key);
    if (ignoresCase) {
        FoldToUpperAscii(key);
    }
}

}  // namespace

// The folder's names as the run would change them, read once: one listing instead of a
// look at the disk for every new name. Names are held by their keys, so a name taken in
// another letter case is taken where the file system or the volume ignores case.
class RunPlanner::Simulation {
  public:
    // The names are the source's listing where it has one, else read as the folder lists
    // them, none kept but in the set. A folder that cannot be read is planned as an empty
    // one; its renames then fail.
    Simulation(IFolder& folder, const PlanSource& source, const PathRules& paths, bool ignoresCase)
        : m_paths(paths), m_ignoresCase(ignoresCase) {
        // Room for the entries planned and a new name for each; a folder holding many other
        // names grows the set as it reads them.
        m_names.Reserve(source.entries.size() * 2, source.entries.size() * 2 * 24);
        const auto list = [&](std::string_view name, FoundEntry::Type) {
            m_names.Mark(Key(name), kListedNow);
        };
        if (source.listed != nullptr) {
            for (const FoundEntry& entry : *source.listed) {
                list(entry.name, entry.type);
            }
            for (std::size_t i = 0; i < source.entries.size(); ++i) {
                if (i < source.isFile.size() && source.isFile[i]) {
                    m_names.Mark(Key(source.entries[i]), kListedNow);
                }
            }
            return;
        }
        Ignore(folder.EachEntry("*", list), "an unreadable folder is planned as an empty one");
    }
    // The folder's names as they were listed, before any step of a plan moved them.
    Simulation AsListed() const {
        Simulation listed(*this);
        listed.m_names.Remark(NameKeySet::kListed, kListedNow);
        return listed;
    }
    // In the folder when the plan was made, even where a temporary name frees it.
    bool Listed(const std::string& name) const {
        return (m_names.Marks(Key(name)) & (NameKeySet::kPresent | NameKeySet::kFreed)) != 0;
    }
    void Rename(const std::string& oldName, const std::string& newName) {
        m_names.Mark(Key(oldName), 0, NameKeySet::kPresent);
        m_names.Mark(Key(newName), NameKeySet::kPresent | NameKeySet::kProduced);
    }
    void Revert(const std::string& oldName, const std::string& newName) {
        m_names.Mark(Key(newName), 0, NameKeySet::kPresent | NameKeySet::kProduced);
        m_names.Mark(Key(oldName), NameKeySet::kPresent);
    }
    // The file goes to a temporary name before any file takes its new name.
    void Free(const std::string& name) {
        m_names.Mark(Key(name), NameKeySet::kFreed, NameKeySet::kPresent);
    }

    // The key of a name, made once per name of a step, into key.
    void KeyInto(std::string_view name, std::string& key) const {
        VolumeKey(m_paths, name, m_ignoresCase, key);
    }
    // A step finds its two keys once, asks about them and then moves its file.
    NameKeySet::Place Locate(const std::string& key) const { return m_names.Locate(key); }
    std::uint8_t MarksAt(NameKeySet::Place place) const { return m_names.MarksAt(place); }
    // The old key's place first: it is there already, so marking it adds no key and the
    // new key's place still holds.
    void RenameAt(NameKeySet::Place oldPlace, const std::string& oldKey, NameKeySet::Place newPlace,
                  const std::string& newKey) {
        m_names.MarkAt(oldPlace, oldKey, 0, NameKeySet::kPresent);
        m_names.MarkAt(newPlace, newKey, NameKeySet::kPresent | NameKeySet::kProduced);
    }

  private:
    static constexpr std::uint8_t kListedNow = NameKeySet::kPresent | NameKeySet::kListed;

    // The key of one name at a time, in storage that asking uses again.
    const std::string& Key(std::string_view name) const {
        KeyInto(name, m_key);
        return m_key;
    }

    const PathRules& m_paths;
    bool m_ignoresCase;
    NameKeySet m_names;
    mutable std::string m_key;
};

namespace {

bool PassedOver(const std::string& entry) {
    return !entry.empty() && entry[0] == '[';
}

// The first look at the folder's files reaches over this many entries, the longest
// over the last.
constexpr std::size_t kFirstLookAhead = 1024;
constexpr std::size_t kMostLookAhead = 32768;

}  // namespace

RunPlanner::RunPlanner(const PlanSource& source, IFolder& folder, const PathRules& paths,
                       Passage passage, const RunPlanner* examinedBy)
    : m_source(source),
      m_folder(folder),
      m_paths(paths),
      m_passage(passage),
      m_volume(folder.Volume()) {
    LendFacts(examinedBy);
    if (passage == Passage::TemporaryNames) {
        MakeTemporaryPlan(examinedBy != nullptr && examinedBy->m_simulation
                              ? examinedBy->m_simulation->AsListed()
                              : Simulation(folder, source, paths, m_volume.ignoresCase));
        return;
    }
    m_simulation = std::make_unique<Simulation>(folder, source, paths, m_volume.ignoresCase);
    m_number = source.firstNumber;
    PlanFrom(0);
}

RunPlanner::RunPlanner(const PlanSource& source, IFolder& folder, const PathRules& paths, InSlices,
                       const RunPlanner* examinedBy)
    : m_source(source),
      m_folder(folder),
      m_paths(paths),
      m_passage(Passage::Direct),
      m_volume(folder.Volume()) {
    LendFacts(examinedBy);
    m_number = source.firstNumber;
}

RunPlanner::~RunPlanner() = default;

void RunPlanner::LendFacts(const RunPlanner* examinedBy) {
    const std::size_t count = m_source.entries.size();
    m_lookAhead = kFirstLookAhead;
    if (examinedBy != nullptr && examinedBy->m_facts.size() == count) {
        m_facts = examinedBy->m_facts;
        m_examined = examinedBy->m_examined;
    } else {
        m_facts.resize(count);
        m_examined.assign(count, 0);
    }
    m_declined.assign(count, 0);
    m_plan.entries.reserve(count);
}

bool RunPlanner::PlanSlice(std::size_t count) {
    if (!m_simulation) {
        m_simulation =
            std::make_unique<Simulation>(m_folder, m_source, m_paths, m_volume.ignoresCase);
    }
    const std::size_t end = std::min(m_source.entries.size(), m_plan.entries.size() + count);
    std::string newName;
    for (std::size_t i = m_plan.entries.size(); i < end; ++i) {
        PlanEntry(i, newName);
    }
    return m_plan.entries.size() == m_source.entries.size();
}

void RunPlanner::Decline(std::size_t index) {
    m_declined[index] = 1;
    if (m_passage == Passage::TemporaryNames) {
        MakeTemporaryPlan(m_simulation->AsListed());
        return;
    }
    Unwind(index);
    PlanFrom(index);
}

void RunPlanner::RenamedAfterAll(std::size_t index) {
    PlannedEntry& entry = m_plan.entries[index];
    if (!StopsRun(entry.action) || m_plan.stopIndex != static_cast<int>(index)) {
        return;
    }
    entry.action = PlanAction::Rename;
    if (entry.newName != entry.oldName) {
        m_simulation->Rename(entry.oldName, entry.newName);
        ++m_plan.renamed;
    }
    if (m_source.rule.numbersEntries) {
        ++m_number;
    }
    m_plan.stopIndex = -1;
    m_plan.entries.resize(index + 1);
    PlanFrom(index + 1);
}

bool RunPlanner::Taken(const std::string& name) const {
    return m_simulation->Listed(name);
}

std::optional<FileIdentity> RunPlanner::IdentityFound(std::size_t index) const {
    if (index >= m_examined.size() || m_examined[index] == 0) {
        return std::nullopt;
    }
    return m_facts[index].identity;
}

// Through temporary names every file the run renames has left its name before any file
// takes a new one, so only the names of files that stay count as taken. Which files stay
// depends on where the run stops, which depends on the names taken: the plan is made
// again with fewer names freed until the stop no longer moves (it only moves up).
void RunPlanner::MakeTemporaryPlan(const Simulation& listed) {
    std::size_t stop = m_source.entries.size();
    for (;;) {
        m_simulation = std::make_unique<Simulation>(listed);
        FreeNamesBefore(stop);
        m_plan = RunPlan();
        m_plan.entries.reserve(m_source.entries.size());
        m_number = m_source.firstNumber;
        PlanFrom(0);
        if (m_plan.stopIndex == -1 || static_cast<std::size_t>(m_plan.stopIndex) >= stop) {
            return;
        }
        stop = static_cast<std::size_t>(m_plan.stopIndex);
    }
}

// Frees the names of the files before stop that get other names, each formed with the
// number it takes.
void RunPlanner::FreeNamesBefore(std::size_t stop) {
    std::int32_t number = m_source.firstNumber;
    std::string newName;
    for (std::size_t i = 0; i < stop; ++i) {
        const std::string& name = m_source.entries[i];
        if (PassedOver(name) || m_declined[i] != 0) {
            continue;
        }
        if (i < m_source.isFile.size() && m_source.isFile[i]) {
            m_source.rule.formName(m_source.inputs, name, number, newName);
            if (newName != name) {
                m_simulation->Free(name);
            }
        }
        if (m_source.rule.numbersEntries) {
            ++number;
        }
    }
}

void RunPlanner::PlanFrom(std::size_t first) {
    std::string newName;
    for (std::size_t i = first; i < m_source.entries.size(); ++i) {
        PlanEntry(i, newName);
    }
}

// Takes back the steps from first on, as if they had never been planned.
void RunPlanner::Unwind(std::size_t first) {
    for (std::size_t i = m_plan.entries.size(); i-- > first;) {
        if (Renames(i)) {
            m_simulation->Revert(m_plan.entries[i].oldName, m_plan.entries[i].newName);
            --m_plan.renamed;
        }
    }
    m_number = m_plan.entries[first].number;
    if (m_plan.stopIndex >= static_cast<int>(first)) {
        m_plan.stopIndex = -1;
    }
    m_plan.entries.resize(first);
}

bool RunPlanner::Renames(std::size_t index) const {
    const PlanAction action = m_plan.entries[index].action;
    return action == PlanAction::Rename || action == PlanAction::Ask;
}

const EntryFacts& RunPlanner::FactsOf(std::size_t index) {
    if (m_examined[index] == 0) {
        ExamineFrom(index);
    }
    return m_facts[index];
}

// A file the plan would look at when it comes to it, unless it stops before.
bool RunPlanner::WillExamine(std::size_t index) const {
    return m_examined[index] == 0 && index < m_source.isFile.size() && m_source.isFile[index] &&
           m_declined[index] == 0 && !PassedOver(m_source.entries[index]);
}

// Looks at entry index's file and at the files after it that the plan will look at, so
// that the folder can look at many at once. Each look reaches over twice as many entries
// as the one before, so a plan that stops early looks at no more than the first look's
// files or about twice the files it needs.
void RunPlanner::ExamineFrom(std::size_t index) {
    const std::size_t end = std::min(m_source.entries.size(), index + m_lookAhead);
    m_lookAhead = std::min(m_lookAhead * 2, kMostLookAhead);
    std::vector<const std::string*> names;
    std::vector<EntryFacts*> facts;
    names.reserve(end - index);
    facts.reserve(end - index);
    for (std::size_t i = index; i < end; ++i) {
        if (i == index || WillExamine(i)) {
            names.push_back(&m_source.entries[i]);
            facts.push_back(&m_facts[i]);
            m_examined[i] = 1;
        }
    }
    m_folder.ExamineEach(names, facts);
}

namespace {

// The checks of the rename in the order the run meets them: a name no rename may give is
// refused before the file is looked for, the same name succeeds at once, then come what
// the volume, the folder and the file allow, in the order the system checks them.
struct StepCheck {
    const RunInputs& inputs;
    const PathRules& paths;
    const VolumeFacts& volume;

    static constexpr std::uint8_t kListed = NameKeySet::kPresent | NameKeySet::kFreed;

    // nameMarks are those of the name's key as the plan has come to it.
    PlanAction Refused(const std::string& name, const std::string& newName,
                       std::uint8_t nameMarks) const {
        if (RefusesNewName(inputs, name, newName)) {
            return PlanAction::InvalidName;
        }
        switch (paths.CheckNewName(newName)) {
            case NameVerdict::Holds:
                break;
            case NameVerdict::BadCharacter:
                return PlanAction::InvalidName;
            case NameVerdict::Reserved:
                return PlanAction::ReservedName;
        }
        if ((nameMarks & kListed) == 0) {
            return PlanAction::Missing;
        }
        return newName == name ? PlanAction::Unchanged : PlanAction::Rename;
    }

    // newMarks are those of the new name's key, where it is another key than the name's.
    PlanAction OnVolume(const std::string& newName, bool sameKey, std::uint8_t newMarks,
                        const EntryFacts& entry) const {
        if (volume.readOnly) {
            return PlanAction::NotWritable;
        }
        if (NameLength(newName, volume.nameUnits) > volume.nameLimit) {
            return PlanAction::NameTooLong;
        }
        // A change of letter case alone, where case is ignored, renames the file onto itself.
        if (!sameKey && (newMarks & NameKeySet::kPresent) != 0) {
            return (newMarks & NameKeySet::kProduced) != 0 ? PlanAction::Duplicate
                                                           : PlanAction::Exists;
        }
        if (!volume.folderWritable) {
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
};

}  // namespace

// One entry, as the run meets it: passed over, declined, or given the next number and a
// new name and checked; the folder as the run leaves it moves on with it.
void RunPlanner::PlanEntry(std::size_t index, std::string& newName) {
    const std::string& name = m_source.entries[index];
    std::vector<PlannedEntry>& entries = m_plan.entries;
    if (m_plan.stopIndex != -1) {
        entries.push_back({name, {}, PlanAction::NotReached, false, m_number});
        return;
    }
    if (PassedOver(name)) {
        entries.push_back({name, {}, PlanAction::PassOver, false, m_number});
        return;
    }
    if (m_declined[index] != 0) {
        entries.push_back({name, {}, PlanAction::Declined, true, m_number});
        return;
    }
    const bool isFile = index < m_source.isFile.size() && m_source.isFile[index];
    if (!isFile && m_source.rule.filesOnly) {
        entries.push_back({name, {}, PlanAction::PassOver, false, m_number});
        return;
    }
    m_source.rule.formName(m_source.inputs, name, m_number, newName);
    if (!isFile) {
        // A folder, back or drive entry is asked about, then cannot be renamed.
        entries.push_back({name, newName, PlanAction::Folder, true, m_number});
        m_plan.stopIndex = static_cast<int>(index);
        return;
    }
    const StepCheck check{m_source.inputs, m_paths, m_volume};
    const EntryFacts& facts = FactsOf(index);
    const bool asks = !facts.readWrite;
    std::string& nameKey = m_keys[0];
    std::string& newKey = m_keys[1];
    m_simulation->KeyInto(name, nameKey);
    m_simulation->KeyInto(newName, newKey);
    const bool sameKey = newKey == nameKey;
    const NameKeySet::Place namePlace = m_simulation->Locate(nameKey);
    const NameKeySet::Place newPlace = sameKey ? namePlace : m_simulation->Locate(newKey);
    PlanAction action = check.Refused(name, newName, m_simulation->MarksAt(namePlace));
    if (action == PlanAction::Rename) {
        action = check.OnVolume(newName, sameKey, m_simulation->MarksAt(newPlace), facts);
    }
    if (action == PlanAction::Rename && asks) {
        action = PlanAction::Ask;
    }
    entries.push_back({name, newName, action, asks, m_number});
    if (StopsRun(action)) {
        m_plan.stopIndex = static_cast<int>(index);
        return;
    }
    if (newName != name) {
        m_simulation->RenameAt(namePlace, nameKey, newPlace, newKey);
        ++m_plan.renamed;
    }
    if (m_source.rule.numbersEntries) {
        ++m_number;
    }
}

namespace {

// Whether the direct run stops at a name held by a file listed after the stop, which the
// run would rename away if it got there.
bool StopsAtOwnName(const RunPlan& plan, const PlanSource& source, const PathRules& paths,
                    bool ignoresCase) {
    if (plan.stopIndex == -1) {
        return false;
    }
    const auto stop = static_cast<std::size_t>(plan.stopIndex);
    const PlannedEntry& entry = plan.entries[stop];
    if (entry.action != PlanAction::Exists) {
        return false;
    }
    std::string taken;
    VolumeKey(paths, entry.newName, ignoresCase, taken);
    std::string key;
    std::string newName;
    for (std::size_t i = stop + 1; i < source.entries.size(); ++i) {
        if (i >= source.isFile.size() || !source.isFile[i]) {
            continue;
        }
        VolumeKey(paths, source.entries[i], ignoresCase, key);
        if (key == taken) {
            // A file that keeps its name (find and replace finds nothing in it) holds the
            // name for good; a numbered name always changes.
            if (source.rule.numbersEntries) {
                return true;
            }
            source.rule.formName(source.inputs, source.entries[i], 0, newName);
            return newName != source.entries[i];
        }
    }
    return false;
}

}  // namespace

RunPlan PlanRun(const PlanSource& source, IFolder& folder, const PathRules& paths) {
    RunPlanner direct(source, folder, paths, Passage::Direct);
    return PreviewPlan(direct, source, folder, paths);
}

RunPlan PreviewPlan(RunPlanner& direct, const PlanSource& source, IFolder& folder,
                    const PathRules& paths) {
    RunPlan plan = direct.TakePlan();
    plan.stopsAtOwnName = StopsAtOwnName(plan, source, paths, direct.Volume().ignoresCase);
    if (plan.stopsAtOwnName) {
        const RunPlanner through(source, folder, paths, Passage::TemporaryNames, &direct);
        plan.temporaryNamesGoThrough = through.Plan().stopIndex == -1;
    }
    return plan;
}

}  // namespace morvane
