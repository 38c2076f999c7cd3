#!/usr/bin/env bash
# logcheck's HTML page as a browser shows it: the page of the sample log is
# opened in headless Chromium, which saves a screenshot; the test checks the
# screenshot exists, has the window's size and is not blank.
# Usage: html_screenshot_test.sh LOGCHECK LOG OUT_DIR
set -uo pipefail
logcheck="$1"; log="$2"; out="$3"
rm -rf "$out"; mkdir -p "$out"; out="$(realpath "$out")"
page="$out/logcheck.html"; shot="$out/logcheck.png"

# From the log's folder, so that the page names the log alone.
(cd "$(dirname "$log")" && "$logcheck" "$(basename "$log")" --html "$page") \
  >"$out/report.txt"
status=$?
if [ "$status" -gt 1 ] || [ ! -s "$page" ]; then
  echo "logcheck did not write the page (exit $status)"; exit 1
fi
browser="$(command -v chromium || command -v chromium-browser)" || {
  echo "chromium is not installed (scripts/install-deps.sh installs it)"; exit 1; }

profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
# A private profile, no network, no GPU; as root the sandbox is off.
timeout -k 5 120 "$browser" --headless --no-sandbox --disable-gpu \
  --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --hide-scrollbars \
  --user-data-dir="$profile" --window-size=1200,1400 \
  --screenshot="$shot" "file://$(realpath "$page")" >"$out/chromium.log" 2>&1
if [ ! -s "$shot" ]; then
  echo "no screenshot"; tail -20 "$out/chromium.log"; exit 1
fi
size="$(identify -format '%wx%h' "$shot")"
if [ "$size" != "1200x1400" ]; then
  echo "screenshot is $size, expected 1200x1400"; exit 1
fi
# A blank page is one colour; the report has text, tables, bars and a grid.
colours="$(convert "$shot" -format '%k' info:)"
spread="$(convert "$shot" -colorspace gray -format '%[fx:standard_deviation]' info:)"
echo "screenshot $shot: $size, $colours colours, grey spread $spread"
if [ "$colours" -lt 50 ] || ! awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }'; then
  echo "the screenshot looks blank"; exit 1
fi
