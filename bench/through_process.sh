#!/usr/bin/env bash
# Times the whole headless program for one run through temporary names (start-up, the
# listing, the preview's plan, both phases of renames and the listing afterwards) on a
# folder whose serial numbers it shifts up by one, beside the bare one-rename loop (one
# listing, then an access test and a no-replace rename per file) on a folder of the same
# size, each freshly filled and synced (see whole_process.sh). The two run in pairs after warm-up rounds (paired_runs.py);
# prints the load average, each side's median and spread, and the ratio of the pairs.
#   RUNS=5 WARMUP=2 COUNTS="10000 50000" bench/through_process.sh [BUILD_FOLDER]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
DRIVER="$BUILD/bench/rename_driver"
BARE="$BUILD/bench/bare_rename_driver"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/morvane-through-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
# The program keeps its journal where the user's state goes, cleared before each run.
export XDG_STATE_HOME="$WORK/state"

for count in ${COUNTS:-10000 50000}; do
    shifted="$WORK/shifted"
    plain="$WORK/plain"
    python3 "$ROOT/bench/paired_runs.py" --label "run through temporary names of $count files" \
        --runs "${RUNS:-5}" --warmup "${WARMUP:-2}" \
        --prepare "rm -rf '$shifted' '$plain' '$XDG_STATE_HOME' && '$BARE' fill-shift '$shifted' $count && '$BARE' fill '$plain' $count && sync" \
        --program "'$DRIVER' through '$shifted' jpg img 5 1" \
        --bare "'$BARE' run '$plain'"
done
