#!/usr/bin/env python3
"""Runs crosscheck over simulated contests of several mixes and tabulates
its accuracy against the truth.

Usage: simulator/sweep.py BUILDDIR WORKDIR [SEED...] [--only NAME...]
BUILDDIR holds simulator/contest_simulator and crosscheck/crosscheck.
Each mix is the simulator's options beside its defaults; a row shows, on
the decidable lines, the credit and verdict agreement, the logs with the
exact score (those with every line decidable) and clocks within a minute.
"""
import os
import shutil
import subprocess
import sys

import accuracy

BASE = ["--logs", "300", "--lines", "90000"]
MIXES = [
    ("defaults", []),
    ("busts x5", ["--busted-call", "0.075", "--busted-code", "0.05"]),
    ("local time 30%", ["--local-time", "0.3", "--local-hours-max", "5", "--local-minutes", "0.5"]),
    ("minutes +-15, 40%", ["--clock-minutes", "0.4", "--clock-minutes-max", "15"]),
    ("few logs (30% send)", ["--no-log-share", "0.7"]),
    ("many logs (95% send)", ["--no-log-share", "0.05"]),
    ("dense: 30 logs, 40/h", ["--logs", "30", "--rate", "40", "--no-log-share", "0.1"]),
    ("tiny: 20 logs", ["--logs", "20", "--lines", "2000"]),
    ("NIL x4, typos x5", ["--missed", "0.06", "--sent-typo", "0.015"]),
    ("repeats x5, late 40%", ["--repeat", "0.15", "--late", "0.4"]),
    ("near calls, 2 prefixes", ["--near-calls", "0.4", "--prefixes", "2"]),
    ("bad logs 10%, outside", ["--bad-log-share", "0.1", "--outside", "0.03", "--other-mode", "0.03"]),
    ("all ADIF / other Cabrillo", ["--plugin-share", "0", "--adif-share", "0.5"]),
    ("short: 6 h, 100 logs", ["--tours", "6", "--logs", "100", "--lines", "15000"]),
]


def run(build, work, name, options, seed):
    sim = os.path.join(work, "sim")
    out = os.path.join(work, "out")
    for d in (sim, out):
        shutil.rmtree(d, ignore_errors=True)
    args = BASE + options
    subprocess.run([os.path.join(build, "simulator/contest_simulator"), "--out", sim,
                    "--seed", str(seed)] + args, check=True, stdout=subprocess.DEVNULL)
    period = open(os.path.join(sim, "period.txt")).read().split()
    subprocess.run([os.path.join(build, "crosscheck/crosscheck"), "--out", out] + period +
                   [os.path.join(sim, "logs")], check=True, stderr=subprocess.DEVNULL)
    return accuracy.measure(sim, out)


def main():
    argv = sys.argv[1:]
    only = []
    if "--only" in argv:
        only = argv[argv.index("--only") + 1:]
        argv = argv[:argv.index("--only")]
    build, work = argv[0], argv[1]
    seeds = [int(s) for s in argv[2:]] or [1]
    print("| mix | seed | lines | decidable | credit right | verdict right | exact scores | clocks within 1 min |")
    print("|---|---|---|---|---|---|---|---|")
    for name, options in MIXES:
        if only and not any(o in name for o in only):
            continue
        for seed in seeds:
            m = run(build, work, name, options, seed)
            print("| %s | %d | %d | %.2f%% | %.3f%% | %.3f%% | %.2f%% (%.2f%%) | %.2f%% |" % (
                name, seed, m["lines"], 100.0 * m["decidable"] / max(m["lines"], 1), m["credit"],
                m["verdict"], m["exact_decidable"], m["exact"], m["clock"]))
            top = ", ".join("%s->%s %d" % (t, g, n) for (t, g), n in m["confused"].most_common(4))
            print("|  | | | | | | %s | |" % top, file=sys.stderr)
            sys.stdout.flush()


if __name__ == "__main__":
    main()
