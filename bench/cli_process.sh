#!/usr/bin/env bash
# Times morvane-cli's serial run (--apply: the listing, the plan, the journal and the
# renames) beside the bare loop of the same system calls (in the folder's order and in the
# list's order: bare_rename_driver.cpp says why both), perl's rename and mmv doing the
# same renames, side by side in one run, each on a freshly filled and synced folder (the
# journal's sync would otherwise write out the filling too), at 10,000 and
# 100,000 entries (perl's rename reads the names from its input: 100,000 of them are too
# many for one command line). Prints min..max and the median of each, and morvane-cli's
# ratio to each of the others by median wall time.
#   bench/cli_process.sh [BUILD_FOLDER]     (default: build; RUNS and COUNTS may be set)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
CLI="$BUILD/morvane-cli"
BARE="$BUILD/bench/bare_rename_driver"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/morvane-cli-bench-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
for tool in hyperfine file-rename mmv; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is needed (Debian packages hyperfine, rename and mmv)" >&2; exit 1; }
done

# The journal of every run goes to a folder of the benchmark's own: there already, as it
# is after the program's first run, and emptied before each run.
export XDG_STATE_HOME="$WORK/state"
folder="$WORK/folder"
fill="rm -rf '$folder' && mkdir -p '$XDG_STATE_HOME/morvane' && rm -f '$XDG_STATE_HOME'/morvane/* && '$BARE' fill '$folder' COUNT && sync && sync"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for count in ${COUNTS:-10000 100000}; do
    json="$WORK/result-$count.json"
    hyperfine --style basic --runs "${RUNS:-5}" --export-json "$json" \
        --prepare "${fill/COUNT/$count}" \
        -n morvane-cli "'$CLI' serial '$folder' --ext jpg --name img --digits 5 --start 0 --apply" \
        -n bare "'$BARE' run '$folder'" \
        -n bare-in-order "'$BARE' run-in-order '$folder'" \
        -n rename "cd '$folder' && printf '%s\\n' Photo_* | file-rename 'our \$n; \$_ = sprintf(\"img%05d.jpg\", \$n++)'" \
        -n mmv "cd '$folder' && mmv 'Photo_*.*' 'img#1.#2'" >/dev/null
    python3 - "$json" "$count" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
cli = results["morvane-cli"]
for name, r in results.items():
    ratio = "" if name == "morvane-cli" else f'; morvane-cli / {name} = {cli["median"] / r["median"]:.2f}'
    print(f'{int(sys.argv[2]):>7} entries: {name:<12} {r["min"]*1000:8.1f}..{r["max"]*1000:8.1f} ms, '
          f'median {r["median"]*1000:8.1f} ms{ratio}')
PY
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
