#!/usr/bin/env bash
# The main job: builds the Windows deliverables into dist/Plugins and scores
# the bundled sample log through the real Stats.dll under Wine.
# Usage: scripts/run.sh [log.adi]   (default: examples/sample_contest.adi)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
log="$(realpath "${1:-$root/examples/sample_contest.adi}")"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" windows

source "$root/scripts/wine-env.sh"
wine_env_start
trap wine_env_stop EXIT
cp "$log" "$root/dist/sample.adi"
cd "$root/dist"
timeout 120 wine stand_in_host.exe score sample.adi </dev/null | tr -d '\r'
echo "outputs: $root/dist/err.txt, $root/dist/Plugins/ZORMI.ini"
