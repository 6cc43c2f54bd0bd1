// What a run would do, entry by entry, worked out without touching a file: the names it
// would give, the entries it would pass over or ask about, and the entry it would stop
// at, with the reason. Every question is taken as answered Yes, the answer that lets
// the run go furthest. What the volume allows (its limit for a name, whether it ignores
// letter case, whether it or the folder can be written, what holds a file) comes from
// the folder held open.
#pragma once

#include <string>
#include <vector>

#include "FileSystem.h"
#include "PlannedRun.h"
#include "RenameRules.h"

namespace morvane {

// isFile[i] says whether entries[i] stands for a file; folder is the run's folder, whose
// names are compared by the file system's rules.
RunPlan PlanRun(const RenameRule& rule, const RunInputs& inputs, std::int32_t firstNumber,
                const std::vector<std::string>& entries, const std::vector<bool>& isFile,
                IFolder& folder, const PathRules& paths);

}  // namespace morvane
