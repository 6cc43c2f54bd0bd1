// What a run would do with each entry of the list, as the preview shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

enum class PlanAction : std::uint8_t {
    Rename,
    Unchanged,     // the new name is the old one
    PassOver,      // an entry starting with '['
    Ask,           // a file the run cannot write: it asks, then renames
    Exists,        // stop: the new name belongs to a file already there, in any letter case
                   // where the volume ignores case
    Duplicate,     // stop: an earlier entry of the run gets the same name
    InvalidName,   // stop: a name no rename may give ('/', NUL, empty, "." or "..", a
                   // character the system refuses) or a wildcard typed into a field
    ReservedName,  // stop: a name Windows keeps for a device, or one ending in a dot or a
                   // space
    NameTooLong,   // stop: longer than the volume's limit for a name
    NotWritable,   // stop: a read-only volume, a folder the user may not change, or a file
                   // that is immutable, append-only or another's in a sticky folder
    InUse,         // stop: open in another program that shares no deletion
    Folder,        // stop: a folder or back entry names no file to rename
    Missing,       // stop: the file is gone since the list was read
    NotReached,    // after the stop
    Declined,      // the user answered No to the question: the file keeps its name and
                   // uses no number
};

// Whether the run ends at an entry with this action.
constexpr bool StopsRun(PlanAction action) {
    switch (action) {
        case PlanAction::Exists:
        case PlanAction::Duplicate:
        case PlanAction::InvalidName:
        case PlanAction::ReservedName:
        case PlanAction::NameTooLong:
        case PlanAction::NotWritable:
        case PlanAction::InUse:
        case PlanAction::Folder:
        case PlanAction::Missing:
            return true;
        case PlanAction::Rename:
        case PlanAction::Unchanged:
        case PlanAction::PassOver:
        case PlanAction::Ask:
        case PlanAction::NotReached:
        case PlanAction::Declined:
            return false;
    }
    return false;
}

struct PlannedEntry {
    std::string oldName;
    std::string newName;  // empty where the run forms none
    PlanAction action;
    // The run asks about the entry first (it cannot write it); answered Yes, it goes on
    // to the action.
    bool asks = false;
    // The serial number the entry takes where the rule numbers entries; for the entries
    // that take none (passed over, declined, after the stop), the number the next one takes.
    std::int32_t number = 0;
};

struct RunPlan {
    std::vector<PlannedEntry> entries;  // in the run's order
    int renamed = 0;                    // files that would get a new name
    int stopIndex = -1;                 // the entry the run would stop at; -1 when none
    // The stop is at a name held by a file the same run renames away (a shift, a swap, a
    // cycle), and whether the run through temporary names would then go through.
    bool stopsAtOwnName = false;
    bool temporaryNamesGoThrough = false;
};

}  // namespace morvane
