// What a run would do with each entry of the list, as the preview shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

enum class PlanAction : std::uint8_t {
    Rename,
    Unchanged,    // the new name is the old one
    PassOver,     // an entry starting with '['
    Ask,          // a file the run cannot write: it asks, then renames
    Exists,       // stop: the new name belongs to a file already there
    Duplicate,    // stop: an earlier entry of the run gets the same name
    InvalidName,  // stop: a name no rename may give ('/', empty, "." or "..") or a
                  // wildcard typed into a field
    Folder,       // stop: a folder or back entry names no file to rename
    Missing,      // stop: the file is gone since the list was read
    NotReached,   // after the stop
};

struct PlannedEntry {
    std::string oldName;
    std::string newName;  // empty where the run forms none
    PlanAction action;
};

struct RunPlan {
    std::vector<PlannedEntry> entries;  // in the run's order
    int renamed = 0;                    // files that would get a new name
    int stopIndex = -1;                 // the entry the run would stop at; -1 when none
};

}  // namespace morvane
