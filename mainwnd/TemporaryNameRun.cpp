// The run through temporary names, offered by the preview where the start command would
// stop at a name held by a file the same run renames away (a shift, a swap, a cycle):
// every planned file first gets a temporary name of its own in the same folder, then each
// its new name. Both phases are recorded in the journal ahead of their renames, so undo
// finds an exact record whenever the program ends.
#include <charconv>
#include <iterator>
#include <system_error>
#include <utility>

#include "RunCarrier.h"
#include "RunState.h"

namespace morvane {

namespace {

// A name of the run's own, taken by no file the plan knows of.
std::string TemporaryName(const RunPlanner& planner, std::int64_t stamp, std::size_t& serial) {
    // ".morvane-<stamp in hexadecimal>-<serial>.tmp"
    std::string prefix = ".morvane-";
    char digits[24];
    prefix.append(
        digits, std::to_chars(digits, std::end(digits), static_cast<std::uint64_t>(stamp), 16).ptr);
    prefix.append(1, '-');
    for (std::string name;;) {
        name.assign(prefix).append(digits, std::to_chars(digits, std::end(digits), serial++).ptr);
        name.append(".tmp");
        if (!planner.Taken(name)) {
            return name;
        }
    }
}

}  // namespace

// The questions are asked first, so that the plan is final before the first rename; then
// the two phases. A failure in either phase gives every file of the run its own name back
// (in the second phase the files renamed already hold the names of the others), and the
// failed-rename box follows. Where
// the plan stops, its stop is made as the start command makes it, after the renames before
// it.
bool RunCarrier::CarryOutThroughTemporaryNames(RunState& run) {
    for (std::size_t i = 0; i < run.Plan().entries.size(); ++i) {
        const PlannedEntry& step = run.Plan().entries[i];
        if (step.asks && step.action != PlanAction::Declined && !m_talk.AskToRename(step.oldName)) {
            ++run.declined;
            run.planner->Decline(i);
        }
    }
    const RunPlan& plan = run.Plan();
    const std::size_t stop =
        plan.stopIndex == -1 ? plan.entries.size() : static_cast<std::size_t>(plan.stopIndex);
    std::vector<RenameMove> there;
    std::vector<RenameMove> onward;
    // Each file's identity as the plan found it, where it could tell.
    std::vector<std::optional<FileIdentity>> identities;
    std::size_t serial = 0;
    const std::int64_t stamp = m_system.CurrentTime();
    for (std::size_t i = 0; i < stop; ++i) {
        const PlannedEntry& step = plan.entries[i];
        if (step.action == PlanAction::Rename || step.action == PlanAction::Ask) {
            std::string temporary = TemporaryName(*run.planner, stamp, serial);
            there.push_back({step.oldName, temporary});
            onward.push_back({std::move(temporary), step.newName});
            identities.push_back(run.planner->IdentityFound(i));
        }
    }
    m_talk.SetRunProgressRange(static_cast<int>(there.size() * 2));
    RenameResult failure;
    const std::size_t moved = MoveInOrder(run, there, 0, identities, failure);
    if (moved != there.size()) {
        std::vector<RenameMove> back;
        for (std::size_t i = moved; i-- > 0;) {
            back.push_back({there[i].to, there[i].from});
        }
        RenameResult ignored;
        std::vector<std::optional<FileIdentity>> unknown(back.size());
        MoveInOrder(run, back, 0, unknown, ignored);
        FailRename(failure, there[moved].from, there[moved].to);
        return false;
    }
    // Each file goes on with the identity the journal learnt after its first rename.
    const std::size_t arrived = MoveInOrder(run, onward, there.size(), identities, failure);
    if (arrived != onward.size()) {
        // In a shift or a swap the files already renamed hold the names of those not yet
        // renamed: they go back to their temporary names first, then every file to its own.
        std::vector<RenameMove> back;
        for (std::size_t i = arrived; i-- > 0;) {
            back.push_back({onward[i].to, onward[i].from});
        }
        for (std::size_t i = 0; i < there.size(); ++i) {
            back.push_back({there[i].to, there[i].from});
        }
        RenameResult ignored;
        std::vector<std::optional<FileIdentity>> unknown(back.size());
        MoveInOrder(run, back, 0, unknown, ignored);
        FailRename(failure, onward[arrived].from, onward[arrived].to);
        return false;
    }
    if (stop != plan.entries.size()) {
        return MakeStep(run, stop);
    }
    return true;
}

// Renames each move's file in order, the journal's records written ahead in batches as
// the direct run writes them (after the first, one for all the moves); progress counts on
// from first. identities holds the files' identities where known and gets each one's
// identity after its rename. Returns how many were made: all of them, or up to the one
// that failed, with its result in failure.
std::size_t RunCarrier::MoveInOrder(RunState& run, const std::vector<RenameMove>& moves,
                                    std::size_t first,
                                    std::vector<std::optional<FileIdentity>>& identities,
                                    RenameResult& failure) {
    std::size_t recordedUpTo = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        m_talk.SetRunProgress(static_cast<int>(first + i));
        if (i == recordedUpTo) {
            const auto batch =
                static_cast<std::size_t>(std::exchange(run.journalBatch, kEveryRecord));
            for (; recordedUpTo < moves.size() && recordedUpTo - i < batch; ++recordedUpTo) {
                const RenameMove& move = moves[recordedUpTo];
                std::optional<FileIdentity>& identity = identities[recordedUpTo];
                m_journal.Write(move.from, move.to,
                                identity ? identity : IfKnown(run.folder->IdentityOf(move.from)));
            }
            m_journal.Flush();
        }
        const RenameResult renamed = run.folder->Rename(moves[i].from, moves[i].to);
        if (!renamed) {
            m_journal.Cancel(recordedUpTo - i);
            failure = renamed;
            return i;
        }
        identities[i] = m_journal.Renamed(*run.folder, moves[i].to);
    }
    return moves.size();
}

}  // namespace morvane
