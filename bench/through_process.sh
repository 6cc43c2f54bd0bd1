#!/usr/bin/env bash
# Times the whole headless program for one run through temporary names (start-up, the
# listing, the preview's plan, both phases of renames and the listing afterwards) on a
# folder whose serial numbers it shifts up by one, beside the bare one-rename loop (one
# listing, then an access test and a no-replace rename per file), in the folder's order and
# in the list's order, on folders of the same size, each freshly filled and synced (see
# whole_process.sh). They run in rounds after warm-up rounds (paired_runs.py); prints the
# load average, each side's median and spread, and the ratios of each round.
#   RUNS=5 WARMUP=2 COUNTS="10000 50000" bench/through_process.sh [BUILD_FOLDER]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
DRIVER="$BUILD/bench/rename_driver"
BARE="$BUILD/bench/bare_rename_driver"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/morvane-through-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
# The program keeps its journal where the user's state goes: a folder that is there
# already, as it is after the program's first run, emptied before each run.
export XDG_STATE_HOME="$WORK/state"

for count in ${COUNTS:-10000 50000}; do
    shifted="$WORK/shifted"
    plain="$WORK/plain"
    inorder="$WORK/in-order"
    python3 "$ROOT/bench/paired_runs.py" --label "run through temporary names of $count files" \
        --runs "${RUNS:-5}" --warmup "${WARMUP:-2}" \
        --prepare "rm -rf '$shifted' '$plain' '$inorder' && mkdir -p '$XDG_STATE_HOME/morvane' && rm -f '$XDG_STATE_HOME'/morvane/* && '$BARE' fill-shift '$shifted' $count && '$BARE' fill '$plain' $count && '$BARE' fill '$inorder' $count && sync && sync" \
        --program "'$DRIVER' through '$shifted' jpg img 5 1" \
        --bare "'$BARE' run '$plain'" --bare-in-order "'$BARE' run-in-order '$inorder'"
done
