#!/usr/bin/env python3
"""Times a whole program beside its bare baseline in pairs, for the whole-process benchmarks.

Each round prepares fresh folders, then runs the program and the bare loop one right after
the other, each side taking each place in turn,
so that both see the same load on a shared machine and the ratio of a pair is fair even
when the machine's speed drifts between rounds. Warm-up rounds come first and are not
counted. Prints the load average before and after, each side's median and min..max by
wall and CPU time, and the median and min..max of the pairs' ratios. With --bare-in-order,
a second baseline (the same loop in the list's order) runs in each round too, and with
--other NAME CMD so does another tool doing the same work; the program's ratios to each
are printed as well.

With --prepare-each the prepare step runs before every timed command instead of once
per round, so that no command runs after another's renames in the same round: each
starts from a folder filled and synced just before it.

  paired_runs.py --label TEXT --prepare CMD --program CMD --bare CMD [--bare-in-order CMD]
                 [--other NAME CMD]... [--runs N] [--warmup N] [--prepare-each]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def timed(command):
    """Wall and CPU seconds of one shell command, which must succeed."""
    start = time.perf_counter()
    process = subprocess.Popen(command, shell=True, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {command}")
    return wall, usage.ru_utime + usage.ru_stime


def prepare(command):
    subprocess.run(command, shell=True, check=True, stdout=subprocess.DEVNULL)


def load():
    return " ".join(f"{value:.2f}" for value in os.getloadavg())


def spread(values, unit=1000.0, digits=1):
    return (f"median {statistics.median(values) * unit:.{digits}f} "
            f"(min..max {min(values) * unit:.{digits}f}..{max(values) * unit:.{digits}f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--label", required=True)
    parser.add_argument("--prepare", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--bare-in-order")
    parser.add_argument("--other", nargs=2, action="append", default=[], metavar=("NAME", "CMD"),
                        help="another tool doing the same work, timed in the same rounds")
    parser.add_argument("--prepare-each", action="store_true",
                        help="prepare before every timed command, not once per round")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--warmup", type=int, default=2)
    args = parser.parse_args()

    commands = {"program": args.program, "bare": args.bare}
    if args.bare_in_order:
        commands["bare in the list's order"] = args.bare_in_order
    commands.update({name: command for name, command in args.other})
    before = load()
    sides = {side: [] for side in commands}
    for round_ in range(args.warmup + args.runs):
        if not args.prepare_each:
            prepare(args.prepare)
        # Each side takes each place in turn.
        names = list(sides)
        order = names[round_ % len(names):] + names[:round_ % len(names)]
        pair = {}
        for side in order:
            if args.prepare_each:
                prepare(args.prepare)
            pair[side] = timed(commands[side])
        if round_ >= args.warmup:
            for side in sides:
                sides[side].append(pair[side])

    def wall(side):
        return [w for w, _ in sides[side]]

    def cpu(side):
        return [c for _, c in sides[side]]

    def ratios(base):
        walls = [p / b for p, b in zip(wall("program"), wall(base))]
        cpus = [p / b for p, b in zip(cpu("program"), cpu(base))]
        return f"wall {spread(walls, 1, 2)}, cpu {spread(cpus, 1, 2)}"

    each = ", each after its own prepare" if args.prepare_each else ""
    print(f"{args.label}: {args.runs} paired runs after {args.warmup} warm-up{each}, "
          f"load average {before} before, {load()} after")
    for side in sides:
        shown = "morvane" if side == "program" else side
        print(f"    {shown:<7} wall ms {spread(wall(side))}, cpu ms {spread(cpu(side))}")
    for side in sides:
        if side != "program":
            print(f"    ratio to {side}: {ratios(side)}")


if __name__ == "__main__":
    main()
