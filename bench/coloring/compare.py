#!/usr/bin/env python3
"""Runs two builds of bench_coloring in turns in one session and prints each figure of both
with its ratio (after / before), so that a change is measured against the code before it under
the same load on a shared machine.

    bench/coloring/compare.py BEFORE_BINARY AFTER_BINARY [--rounds N] [--filter REGEX]

Each round runs BEFORE then AFTER once with --benchmark_repetitions=3; a figure is the median
over every repetition of every round (real time).
"""
import argparse
import json
import statistics
import subprocess
import sys
from collections import defaultdict


def run(binary, bench_filter):
    out = subprocess.run(
        [binary, f"--benchmark_filter={bench_filter}", "--benchmark_repetitions=3",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    times = defaultdict(list)
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            times[b["run_name"]].append((b["real_time"], b["time_unit"]))
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--filter", default="SceneBuild|Tap")
    args = parser.parse_args()

    before, after = defaultdict(list), defaultdict(list)
    for _ in range(args.rounds):
        for binary, into in ((args.before, before), (args.after, after)):
            for name, values in run(binary, args.filter).items():
                into[name].extend(values)

    print(f"{'benchmark':50} {'before':>12} {'after':>12} {'after/before':>13}")
    for name in before:
        if name not in after:
            continue
        unit = before[name][0][1]
        b = statistics.median(v for v, _ in before[name])
        a = statistics.median(v for v, _ in after[name])
        print(f"{name:50} {b:9.3f} {unit:2} {a:9.3f} {unit:2} {a / b:13.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
