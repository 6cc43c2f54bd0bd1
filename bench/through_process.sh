#!/usr/bin/env bash
# Times the whole headless program for one run through temporary names (start-up, the
# listing, the preview's plan, both phases of renames and the listing afterwards) on a
# folder whose serial numbers it shifts up by one, beside the bare one-rename loop (one
# listing, then an access test and a no-replace rename per file) on a folder of the same
# size, each freshly filled. Prints the times and their ratio.
#   bench/through_process.sh [BUILD_FOLDER]     (default: build)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
DRIVER="$BUILD/bench/rename_driver"
BARE="$BUILD/bench/bare_rename_driver"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/morvane-through-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
command -v hyperfine >/dev/null || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 1; }

for count in ${COUNTS:-10000 50000}; do
    shifted="$WORK/shifted"
    plain="$WORK/plain"
    json="$WORK/result-$count.json"
    hyperfine --style basic --runs "${RUNS:-5}" --export-json "$json" \
        --prepare "rm -rf '$shifted' '$plain' && '$BARE' fill-shift '$shifted' $count && '$BARE' fill '$plain' $count" \
        -n morvane "'$DRIVER' through '$shifted' jpg img 5 1" \
        -n bare "'$BARE' run '$plain'" >/dev/null
    python3 - "$json" "$count" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
program, bare = results["morvane"], results["bare"]
def cpu(r): return r["user"] + r["system"]
def spread(r): return f'{min(r["times"])*1000:.1f}-{max(r["times"])*1000:.1f}'
print(f'{int(sys.argv[2]):>7} files: through temporary names median {program["median"]*1000:8.1f} ms '
      f'(runs {spread(program)}), bare loop median {bare["median"]*1000:8.1f} ms '
      f'(runs {spread(bare)}); ratio {program["median"]/bare["median"]:.2f} by median wall '
      f'time, {cpu(program)/cpu(bare):.2f} by CPU time')
PY
done
