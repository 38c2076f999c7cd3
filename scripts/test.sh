#!/usr/bin/env bash
# Runs every test: native unit tests, the same under ASan and UBSan, the
# fuzz targets' corpus replay and short fuzz runs, and the Windows tests
# under Wine and Xvfb. Ends with one line "N passed, M failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" || exit 1

passed=0; failed=0
run_ctest() {  # run_ctest TREE [ctest args]
  local tree="$1"; shift
  local log="$root/build/$tree/ctest.log"
  ctest --test-dir "$root/build/$tree" --output-on-failure "$@" 2>&1 | tee "$log"
  local p f
  p=$(grep -Eo '[0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 | awk '{print $NF - $1}')
  f=$(grep -Eo '[0-9]+ tests? failed out of' "$log" | tail -1 | awk '{print $1}')
  if [ -z "$p" ]; then f=1; p=0; echo "ctest in $tree did not finish"; fi
  passed=$((passed + p)); failed=$((failed + f))
}
build_or_fail() {
  if ! bash "$root/scripts/build.sh" "$@"; then
    echo "build of $1 failed"; failed=$((failed + 1)); return 1
  fi
}

build_or_fail native && run_ctest native -j "$(nproc)"
build_or_fail sanitize && run_ctest sanitize -j "$(nproc)"
if [ -x "$root/scripts/fuzz-short.sh" ]; then
  build_or_fail fuzz && { bash "$root/scripts/fuzz-short.sh" && passed=$((passed + 1)) || failed=$((failed + 1)); }
fi
if build_or_fail windows; then
  source "$root/scripts/wine-env.sh"
  wine_env_start
  run_ctest windows
  wine_env_stop
fi

echo
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
