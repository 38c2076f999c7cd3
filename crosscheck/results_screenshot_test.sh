#!/usr/bin/env bash
# The results as a browser shows them: a small simulated contest is checked,
# and headless Chromium saves screenshots of index.html and of the first
# station's page; the test checks each has the window's size and is not
# blank. (docs/results.png and docs/station.png are these screenshots.)
# Usage: results_screenshot_test.sh CROSSCHECK SIMULATOR OUT_DIR
set -uo pipefail
crosscheck="$1"; simulator="$2"; out="$3"
rm -rf "$out"; mkdir -p "$out"; out="$(realpath "$out")"
"$simulator" --out "$out/contest" --seed 5 --logs 120 --lines 30000 \
  >"$out/simulator.txt" 2>&1 || { echo "the simulator failed"; exit 1; }
# shellcheck disable=SC2046
"$crosscheck" --out "$out/results" $(cat "$out/contest/period.txt") \
  "$out/contest/logs" >"$out/crosscheck.txt" 2>&1
status=$?
if [ "$status" -gt 1 ] || [ ! -s "$out/results/index.html" ]; then
  echo "crosscheck did not write index.html (exit $status)"; exit 1
fi
# The station in second place of the first category: a page with losses.
station="$(grep -o 'href="reports/[^"]*\.html"' "$out/results/index.html" |
  sed -n 2p | sed 's/^href="//; s/"$//')"
if [ -z "$station" ] || [ ! -s "$out/results/$station" ]; then
  echo "no station page linked from the index"; exit 1
fi
browser="$(command -v chromium || command -v chromium-browser)" || {
  echo "chromium is not installed (scripts/install-deps.sh installs it)"; exit 1; }

profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
shoot() {  # PAGE SHOT
  # A private profile, no network, no GPU; as root the sandbox is off.
  timeout -k 5 120 "$browser" --headless --no-sandbox --disable-gpu \
    --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars \
    --user-data-dir="$profile" --window-size=1200,1400 \
    --screenshot="$2" "file://$1" >>"$out/chromium.log" 2>&1
  if [ ! -s "$2" ]; then
    echo "no screenshot of $1"; tail -20 "$out/chromium.log"; return 1
  fi
  local size colours spread
  size="$(identify -format '%wx%h' "$2")"
  if [ "$size" != "1200x1400" ]; then
    echo "$2 is $size, expected 1200x1400"; return 1
  fi
  # A blank page is one colour; these pages have text, tables and bars.
  colours="$(convert "$2" -format '%k' info:)"
  spread="$(convert "$2" -colorspace gray -format '%[fx:standard_deviation]' info:)"
  echo "screenshot $2: $size, $colours colours, grey spread $spread"
  if [ "$colours" -lt 50 ] || ! awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }'; then
    echo "$2 looks blank"; return 1
  fi
}
shoot "$out/results/index.html" "$out/results.png" || exit 1
shoot "$out/results/$station" "$out/station.png" || exit 1
