#!/usr/bin/env bash
# Times morvane-cli's serial run (--apply: the listing, the plan, the journal and the
# renames) beside the bare loop of the same system calls (in the folder's order and in the
# list's order: bare_rename_driver.cpp says why both), perl's rename and mmv doing the
# same renames, at 10,000 and 100,000 entries. Each works on a folder of its own, filled
# afresh for each round and synced twice (see whole_process.sh); perl's rename reads the
# names from its input, as 100,000 of them are too many for one command line. They run in
# rounds, each taking each place in turn, after warm-up rounds (paired_runs.py); prints
# the load average, each one's median and spread, and morvane-cli's ratios to the others.
# With EACH=1 every run starts from folders filled and synced just before it
# (paired_runs.py --prepare-each), none after another tool's renames.
#   RUNS=5 WARMUP=2 COUNTS="10000 100000" [EACH=1] bench/cli_process.sh [BUILD_FOLDER]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
CLI="$BUILD/morvane-cli"
BARE="$BUILD/bench/bare_rename_driver"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/morvane-cli-bench-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
for tool in file-rename mmv; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is needed (Debian packages rename and mmv)" >&2; exit 1; }
done

# The journal of every run goes to a folder of the benchmark's own: there already, as it
# is after the program's first run, and emptied before each run.
export XDG_STATE_HOME="$WORK/state"
for count in ${COUNTS:-10000 100000}; do
    fill="mkdir -p '$XDG_STATE_HOME/morvane' && rm -f '$XDG_STATE_HOME'/morvane/*"
    for side in cli bare in-order rename mmv; do
        fill+=" && rm -rf '$WORK/$side' && '$BARE' fill '$WORK/$side' $count"
    done
    python3 "$ROOT/bench/paired_runs.py" --label "morvane-cli serial --apply, $count entries" \
        ${EACH:+--prepare-each} \
        --runs "${RUNS:-5}" --warmup "${WARMUP:-2}" --prepare "$fill && sync && sync" \
        --program "'$CLI' serial '$WORK/cli' --ext jpg --name img --digits 5 --start 0 --apply" \
        --bare "'$BARE' run '$WORK/bare'" --bare-in-order "'$BARE' run-in-order '$WORK/in-order'" \
        --other rename "cd '$WORK/rename' && printf '%s\\n' Photo_* | file-rename 'our \$n; \$_ = sprintf(\"img%05d.jpg\", \$n++)'" \
        --other mmv "cd '$WORK/mmv' && mmv 'Photo_*.*' 'img#1.#2'"
done
