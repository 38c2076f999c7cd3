#!/usr/bin/env bash
# The main job: builds the Windows deliverables into dist/ (the plug-in and
# the mode panel in dist/Plugins, logcheck.exe and crosscheck.exe beside
# them), the operator's package dist/tarvok-melindrastu-<version>-win32.zip
# and the organizer's dist/tarvok-melindrastu-organizer-<version>-win32.zip,
# and scores the bundled sample log through the real Stats.dll under Wine.
# Usage: scripts/run.sh [--cabrillo] [log.adi]
#   (default log: examples/sample_contest.adi). With --cabrillo the pass asks
#   for the Cabrillo log and the host confirms the header dialog itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export_args=()
if [ "${1:-}" = "--cabrillo" ]; then
  export_args=(--cabrillo ok)
  shift
fi
log="$(realpath "${1:-$root/examples/sample_contest.adi}")"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" windows

source "$root/scripts/wine-env.sh"
wine_env_start
trap wine_env_stop EXIT
cp "$log" "$root/dist/sample.adi"
cd "$root/dist"
# To a file, not a pipe: the mode panel that the plug-in starts inherits the
# host's output and would hold a pipe open as long as it runs.
status=0
timeout 120 wine stand_in_host.exe score sample.adi "${export_args[@]}" \
  </dev/null >result.txt || status=$?
tr -d '\r' <result.txt
[ "$status" -eq 0 ] || { echo "stand_in_host failed ($status)" >&2; exit "$status"; }
echo "outputs: $root/dist/err.txt, $root/dist/Plugins/ZORMI.ini"
# The newest of each, should dist/ still hold an earlier version's.
echo "operator's package: $(ls -t "$root"/dist/tarvok-melindrastu-[0-9]*-win32.zip | head -1)"
echo "organizer's package: $(ls -t "$root"/dist/tarvok-melindrastu-organizer-*-win32.zip | head -1)"
if [ ${#export_args[@]} -gt 0 ]; then
  echo "Cabrillo log: $(ls "$root"/dist/*.cbr)"
fi
