// The plan as the command line prints it: one line per entry (its name, its new name and
// what the run will do with it, in the preview's words, separated by tabs) and the
// preview's summary; or one JSON object per line; or, with -0, the three fields of each
// entry each ended by a NUL, the names as their bytes.
#pragma once

#include <string>

#include "CliOptions.h"
#include "Console.h"
#include "PlannedRun.h"

namespace morvane::cli {

void PrintPlan(const RunPlan& plan, const Options& options, Console& console);
// The preview's summary of plan, its names printable.
std::string PlanSummary(const RunPlan& plan);
// The JSON name of an action ("rename", "exists", ...).
const char* ActionKey(PlanAction action);
// "name":"...", with "name_hex":"..." beside it where the name is not valid UTF-8.
std::string JsonName(const char* key, const std::string& name);

}  // namespace morvane::cli
