#!/usr/bin/env python3
"""Speed goals of the plug-in, checked from the benchmarks' JSON output.

Usage:
  qso_table_benchmark --benchmark_out=table.json --benchmark_out_format=json
  scoring_pass_benchmark --benchmark_out=pass.json --benchmark_out_format=json
  logcheck_benchmark --benchmark_out=logcheck.json --benchmark_out_format=json
  bench/ratios.py table.json pass.json logcheck.json

Every ratio comes from the runs in the files given, so the figures of one
run are compared with each other only. Exits 1 when a goal is missed or a
benchmark that a goal needs is absent.
"""

import argparse
import json
import sys

NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load_times(paths, clock):
    """Maps "family/size" to nanoseconds per iteration."""
    times = {}
    for path in paths:
        with open(path, encoding="utf-8") as stream:
            report = json.load(stream)
        for run in report["benchmarks"]:
            if run.get("error_occurred"):
                print("error in %s: %s"
                      % (run["name"], run.get("error_message")),
                      file=sys.stderr)
                continue
            # With --benchmark_repetitions the median stands for the runs.
            aggregate = run.get("aggregate_name")
            if run.get("run_type") == "aggregate" and aggregate != "median":
                continue
            key = "/".join(run["run_name"].split("/")[:2])
            if run.get("run_type") == "iteration" and key in times:
                continue  # a median seen earlier wins
            times[key] = run[clock] * NS_PER_UNIT[run["time_unit"]]
    return times


def human(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, unit)
    return "%.3g ns" % ns


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("json", nargs="+", help="--benchmark_out files")
    parser.add_argument("--real", action="store_true",
                        help="use wall-clock time instead of CPU time")
    args = parser.parse_args()
    times = load_times(args.json, "real_time" if args.real else "cpu_time")

    # (what, numerator, denominator, numerator count, denominator count,
    #  bound, True when the ratio must be at least the bound)
    goals = [
        ("table admission, per QSO, 100,000 vs 10,000",
         "BM_QsoTableAdmit/100000", "BM_QsoTableAdmit/10000",
         100000, 10000, 1.5, False),
        ("pass, plain scorer vs plug-in, 100,000 QSOs",
         "BM_PlainPass/100000", "BM_ExportedPass/100000", 1, 1, 100.0, True),
        ("pass, plug-in vs copying floor, 100,000 QSOs",
         "BM_ExportedPass/100000", "BM_CopyFloor/100000", 1, 1, 3.0, False),
        ("call check, 100,000-QSO vs 100-QSO log",
         "BM_ExportedCheckCall/100000", "BM_ExportedCheckCall/100",
         1, 1, 2.0, False),
        ("logcheck vs reading and splitting, 100,000 QSOs",
         "BM_LogcheckCabrillo/100000", "BM_ReadAndSplitFloor/100000",
         1, 1, 3.0, False),
        ("logcheck, per QSO, 100,000 vs 10,000",
         "BM_LogcheckCabrillo/100000", "BM_LogcheckCabrillo/10000",
         100000, 10000, 1.5, False),
    ]
    notes = [
        ("pass, plug-in, per QSO, 100,000 vs 10,000",
         "BM_ExportedPass/100000", "BM_ExportedPass/10000", 100000, 10000),
        ("pass, plain scorer vs plug-in, 10,000 QSOs",
         "BM_PlainPass/10000", "BM_ExportedPass/10000", 1, 1),
        ("pass, plug-in vs copying floor, 10,000 QSOs",
         "BM_ExportedPass/10000", "BM_CopyFloor/10000", 1, 1),
        ("pass, plain scorer, per QSO, 100,000 vs 10,000",
         "BM_PlainPass/100000", "BM_PlainPass/10000", 100000, 10000),
        ("call check, plain scorer vs plug-in, 100,000 QSOs",
         "BM_PlainCheckCall/100000", "BM_ExportedCheckCall/100000", 1, 1),
        ("plug-in table alone vs reading and splitting, 100,000",
         "BM_PluginTableOnly/100000", "BM_ReadAndSplitFloor/100000", 1, 1),
        ("logcheck vs the plug-in table alone, 100,000 QSOs",
         "BM_LogcheckCabrillo/100000", "BM_PluginTableOnly/100000", 1, 1),
    ]

    missed = False
    print("%-52s %11s %11s %8s  %s" % ("", "numerator", "denominator",
                                        "ratio", "goal"))
    for what, top, bottom, top_n, bottom_n, bound, at_least in goals:
        if top not in times and bottom not in times:
            continue  # a program whose output was not given
        if top not in times or bottom not in times:
            absent = top if top not in times else bottom
            print("%-52s missing %s" % (what, absent))
            missed = True
            continue
        ratio = (times[top] / top_n) / (times[bottom] / bottom_n)
        met = ratio >= bound if at_least else ratio <= bound
        missed |= not met
        print("%-52s %11s %11s %7.2fx  %s %gx %s" % (
            what, human(times[top] / top_n), human(times[bottom] / bottom_n),
            ratio, ">=" if at_least else "<=", bound,
            "met" if met else "MISSED"))
    for what, top, bottom, top_n, bottom_n in notes:
        if top in times and bottom in times:
            ratio = (times[top] / top_n) / (times[bottom] / bottom_n)
            print("%-52s %11s %11s %7.2fx" % (
                what, human(times[top] / top_n),
                human(times[bottom] / bottom_n), ratio))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
