#!/usr/bin/env python3
"""The cross-check's results against the simulator's truth.

Usage: simulator/accuracy.py SIMDIR OUTDIR
SIMDIR is what contest_simulator wrote (truth-verdicts.csv, truth-scores.csv);
OUTDIR is what crosscheck wrote (verdicts.csv, scores.csv). Prints, on the
decidable lines, the share credited rightly and with the right verdict, the
share of logs with exactly the right score and the share of clocks within a
minute, and the verdicts most often confused.
"""
import collections
import csv
import sys

CREDITED = {"OK", "NOLOG", "UNIQUE"}


def rows(path):
    with open(path, newline="", encoding="latin-1") as stream:
        return list(csv.DictReader(stream))


def measure(sim, out):
    """The figures of OUTDIR against SIMDIR, as a dict."""
    truth = {(r["log"], r["line"]): r for r in rows(sim + "/truth-verdicts.csv")}
    got = {(r["log"], r["line"]): r for r in rows(out + "/verdicts.csv")}
    decidable = credit = verdict = missing = 0
    confused = collections.Counter()
    for key, t in truth.items():
        if t["decidable"] != "1":
            continue
        decidable += 1
        g = got.get(key)
        if g is None:
            missing += 1
            continue
        if (t["verdict"] in CREDITED) == (g["verdict"] in CREDITED):
            credit += 1
        if t["verdict"] == g["verdict"] and t["correct"] == g["correct"]:
            verdict += 1
        else:
            confused[(t["verdict"], g["verdict"])] += 1
    tlogs = {r["log"]: r for r in rows(sim + "/truth-scores.csv")}
    glogs = {r["log"]: r for r in rows(out + "/scores.csv")}
    exact = clock_ok = clock_n = 0
    exact_decidable = n_decidable = 0
    undecidable_logs = {k[0] for k, t in truth.items() if t["decidable"] != "1"}
    for name, t in tlogs.items():
        g = glogs.get(name)
        same = g is not None and g["score"] == t["score"]
        exact += same
        if name not in undecidable_logs:
            n_decidable += 1
            exact_decidable += same
        if t["clock_decidable"] == "1":
            clock_n += 1
            if g is not None and abs(int(g["clock_offset_min"]) - int(t["clock_offset_min"])) <= 1:
                clock_ok += 1
    return {
        "lines": len(truth), "decidable": decidable, "missing": missing,
        "credit": 100.0 * credit / max(decidable, 1),
        "verdict": 100.0 * verdict / max(decidable, 1),
        "logs": len(tlogs), "exact": 100.0 * exact / max(len(tlogs), 1),
        "decidable_logs": n_decidable,
        "exact_decidable": 100.0 * exact_decidable / max(n_decidable, 1),
        "clocks": clock_n, "clock": 100.0 * clock_ok / max(clock_n, 1),
        "confused": confused,
    }


def main():
    m = measure(sys.argv[1], sys.argv[2])
    total, decidable = m["lines"], m["decidable"]
    print("lines %d, decidable %d (%.3f%%), missing %d" % (total, decidable, 100.0 * decidable / max(total, 1), m["missing"]))
    print("credit right  %.3f%%" % m["credit"])
    print("verdict right %.3f%%" % m["verdict"])
    print("exact scores  %.2f%% of %d logs (%.2f%% of %d logs with every line decidable)" % (
        m["exact"], m["logs"], m["exact_decidable"], m["decidable_logs"]))
    print("clocks within 1 min  %.2f%% of %d logs" % (m["clock"], m["clocks"]))
    for (t, g), n in m["confused"].most_common(12):
        print("  truth %-12s checker %-12s %d" % (t, g, n))


if __name__ == "__main__":
    main()
