#!/usr/bin/env bash
# Configures and builds one tree: native | sanitize | windows | fuzz.
# Usage: scripts/build.sh TREE [extra cmake args]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tree="$1"; shift
jobs="$(nproc)"
case "$tree" in
  native)   args=(-DSTATS_BUILD_BENCHMARKS=ON) ;;
  sanitize) args=(-DSTATS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  fuzz)     args=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
                  -DSTATS_BUILD_FUZZERS=ON -DSTATS_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
                  -DSTATS_BUILD_TESTS=OFF) ;;
  windows)  args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake"
                  -DCMAKE_BUILD_TYPE=Release) ;;
  *) echo "unknown tree: $tree" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$tree" "${args[@]}" "$@" >/dev/null
cmake --build "$root/build/$tree" -j "$jobs"
