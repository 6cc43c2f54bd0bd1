// What one rename run holds from its start to its end: the folder it works in, the plan it
// carries out, and how far the journal has recorded ahead of the renames.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "RunPlan.h"

namespace morvane {

// One rename of the run through temporary names.
struct RenameMove {
    std::string from;
    std::string to;
};

// A journal batch without a limit: it ends at the next question or at the end of the plan.
inline constexpr std::int32_t kEveryRecord = INT32_MAX;

struct RunState {
    std::unique_ptr<IFolder> folder;    // held open from the plan to the end of the run
    const RunInputs* inputs = nullptr;  // what the plan's names were formed from
    std::unique_ptr<RunPlanner> planner;
    // Entries before journaledUpTo have been planned for good and, where they are renamed,
    // have their journal records written ahead in one batch, so that a run pays for one
    // flush per batch rather than one per file. Those before flushedUpTo are on the disk;
    // the batch after them goes there while the batch before is renamed.
    std::size_t journaledUpTo = 0;
    std::size_t flushedUpTo = 0;
    std::int32_t journalBatch = 0;            // records the next batch may hold
    std::vector<std::uint8_t> recordedAhead;  // per entry: its record was written ahead
    std::int32_t declined = 0;                // files the user answered No about

    const RunPlan& Plan() const { return planner->Plan(); }
};

}  // namespace morvane
