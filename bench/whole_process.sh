#!/usr/bin/env bash
# Times the whole headless program for one serial run (start-up, the listings and the
# run) beside a bare loop of the same system calls (one listing, then an access test and
# a no-replace rename per file on the folder's descriptor), in the folder's order and in
# the list's order (bare_rename_driver.cpp says why both), each on a freshly filled
# folder, at 10,000 and 100,000 entries. The filled folders are synced first, twice: else
# the program's first sync (the journal's) would pay for writing out the filling itself,
# and on a virtual disk the first sync returns before the host has made it lasting, which
# the next one waits for. They
# run in rounds after warm-up rounds (paired_runs.py); prints the load average, each
# side's median and spread, and the ratios of each round.
#   RUNS=5 WARMUP=2 COUNTS="10000 100000" bench/whole_process.sh [BUILD_FOLDER]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
DRIVER="$BUILD/bench/rename_driver"
BARE="$BUILD/bench/bare_rename_driver"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/morvane-whole-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
# The program keeps its journal where the user's state goes: a folder that is there
# already, as it is after the program's first run, emptied before each run.
export XDG_STATE_HOME="$WORK/state"

for count in ${COUNTS:-10000 100000}; do
    program="$WORK/program"
    bare="$WORK/bare"
    inorder="$WORK/in-order"
    python3 "$ROOT/bench/paired_runs.py" --label "serial run of $count entries" \
        --runs "${RUNS:-5}" --warmup "${WARMUP:-2}" \
        --prepare "rm -rf '$program' '$bare' '$inorder' && mkdir -p '$XDG_STATE_HOME/morvane' && rm -f '$XDG_STATE_HOME'/morvane/* && '$BARE' fill '$program' $count && '$BARE' fill '$bare' $count && '$BARE' fill '$inorder' $count && sync && sync" \
        --program "'$DRIVER' serial '$program' jpg img 5 0" \
        --bare "'$BARE' run '$bare'" --bare-in-order "'$BARE' run-in-order '$inorder'"
done
