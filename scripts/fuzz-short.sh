#!/usr/bin/env bash
# Runs each libFuzzer target of the fuzz tree for a short time over a copy of
# its committed corpus, so CI never grows the corpus. Exits non-zero on any
# finding (crash, failed invariant, sanitizer report, timeout, memory limit);
# the input that caused it is kept under BUILD_DIR/fuzz-findings/TARGET/.
#
# Usage: scripts/fuzz-short.sh [BUILD_DIR]      (default: build/fuzz)
#   FUZZ_SECONDS  seconds per target (default 20)
#   FUZZ_TARGETS  targets to run (default: all four)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/fuzz}" && pwd)" || exit 1
seconds="${FUZZ_SECONDS:-20}"
targets="${FUZZ_TARGETS:-exports_fuzzer profile_file_fuzzer cabrillo_fuzzer logcheck_fuzzer crosscheck_fuzzer}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The targets make their own work folders under TMPDIR; a crashed run
# leaves its folder here, and the trap removes it.
export TMPDIR="$scratch"

failed=0
for target in $targets; do
  program="$build/fuzz/$target"
  if [ ! -x "$program" ]; then
    echo "$target: not built (configure with -DSTATS_BUILD_FUZZERS=ON)"
    failed=1
    continue
  fi
  corpus="$scratch/$target-corpus"
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$target" ]; then
    cp "$root/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null
  fi
  findings="$build/fuzz-findings/$target"
  mkdir -p "$findings"
  log="$scratch/$target.log"
  # Paths are absolute: the targets change their current directory.
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" \
    >"$log" 2>&1
  status=$?
  runs="$(grep -Eo 'Done [0-9]+ runs' "$log" | grep -Eo '[0-9]+' | tail -1)"
  if [ "$status" -eq 0 ]; then
    echo "$target: ok, ${runs:-?} executions in ${seconds}s"
  else
    echo "$target: FINDING (exit $status); input kept in $findings"
    grep -E 'invariant failed|ERROR: |SUMMARY: |runtime error|^  ' "$log" |
      head -20
    failed=1
  fi
done
exit "$failed"
