#!/usr/bin/env bash
# Times the whole headless program for one serial run (start-up, both listings and the
# run) beside a bare loop of the same system calls (one listing, then an access test and
# a no-replace rename per file on the folder's descriptor), each on a freshly filled
# folder, at 10,000 and 100,000 entries. Prints the mean times and their ratio.
#   bench/whole_process.sh [BUILD_FOLDER]     (default: build)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
DRIVER="$BUILD/bench/rename_driver"
BARE="$BUILD/bench/bare_rename_driver"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/morvane-whole-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
command -v hyperfine >/dev/null || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 1; }

for count in 10000 100000; do
    folder="$WORK/folder"
    json="$WORK/result-$count.json"
    hyperfine --style basic --runs "${RUNS:-5}" --export-json "$json" \
        --prepare "rm -rf '$folder' && '$BARE' fill '$folder' $count" \
        -n morvane "'$DRIVER' serial '$folder' jpg img 5 0" \
        -n bare "'$BARE' run '$folder'" >/dev/null
    python3 - "$json" "$count" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
program, bare = results["morvane"], results["bare"]
def cpu(r): return r["user"] + r["system"]
print(f'{int(sys.argv[2]):>7} entries: morvane {program["mean"]*1000:8.1f} ms (median '
      f'{program["median"]*1000:.1f}), bare {bare["mean"]*1000:8.1f} ms (median '
      f'{bare["median"]*1000:.1f}); ratio {program["median"]/bare["median"]:.2f} by median '
      f'wall time, {cpu(program)/cpu(bare):.2f} by CPU time')
PY
done
