#!/usr/bin/env bash
# The organizer's package end to end: a fresh Wine prefix set to Windows XP,
# the zip unpacked there, its contents, checksums and CR LF guide checked,
# and a small simulated contest checked by the unpacked crosscheck.exe,
# whose verdicts and scores must equal the native program's byte for byte.
# Usage: organizer_package_test.sh ZIP SIMULATOR CROSSCHECK VERSION WORK_DIR
#   SIMULATOR, CROSSCHECK: the native contest_simulator and crosscheck
#   (scripts/test.sh builds the native tree before the Windows one).
# Runs on the display of the test run (scripts/wine-env.sh).
set -euo pipefail
zip="$1" simulator="$2" native="$3" version="$4" work="$5"
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in "$simulator" "$native"; do
  [ -x "$tool" ] || fail "$tool is missing: build the native tree first (scripts/build.sh native)"
done
[ "$(basename "$zip")" = "tarvok-melindrastu-organizer-$version-win32.zip" ] ||
  fail "package named $(basename "$zip")"

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/xp_prefix.sh"
start_xp_prefix "$work"

# Exactly the organizer's files, and checksums that hold.
entries="$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')"
[ "$entries" = "ORGANIZER-GUIDE.txt SHA256SUMS crosscheck.exe logcheck.exe " ] ||
  fail "unexpected package contents: $entries"
folder="$WINEPREFIX/drive_c/Contest"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"
sums="$(tr -d '\r' <"$folder/SHA256SUMS" | awk '{ print $2 }' | LC_ALL=C sort | tr '\n' ' ')"
[ "$sums" = "ORGANIZER-GUIDE.txt crosscheck.exe logcheck.exe " ] || fail "SHA256SUMS covers: $sums"
(cd "$folder" && sha256sum --quiet -c SHA256SUMS) || fail "a checksum does not match"
if LC_ALL=C grep -q $'[^\r]$' "$folder/ORGANIZER-GUIDE.txt"; then
  fail "ORGANIZER-GUIDE.txt has a line without CR LF"
fi

# A small simulated contest, checked natively and from the package.
"$simulator" --out "$work/contest" --seed 11 --logs 40 --lines 6000 >/dev/null
read -r -a period <"$work/contest/period.txt"
cp -r "$work/contest/logs" "$folder/logs"
"$native" --out "$work/native" "${period[@]}" "$work/contest/logs" 2>"$work/native.err" ||
  fail "native crosscheck: $(cat "$work/native.err")"
cd "$folder"
status=0
timeout 180 wine crosscheck.exe --out results "${period[@]}" logs </dev/null \
  >"$work/wine.out" 2>"$work/wine.err" || status=$?
[ "$status" -eq 0 ] || fail "crosscheck.exe exit status $status: $(cat "$work/wine.err")"
for f in verdicts.csv scores.csv refused.csv; do
  cmp "$work/native/$f" "results/$f" || fail "$f differs from the native program's"
done
echo "PASS: $(($(wc -l <results/verdicts.csv) - 1)) verdicts as the native program's"
