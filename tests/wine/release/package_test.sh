#!/usr/bin/env bash
# The operator's package end to end: a fresh Wine prefix set to Windows XP,
# the zip unpacked into a host folder there, its contents and checksums
# checked, and a whole pass of the sample log scored from that folder by the
# stand-in host (a test tool put beside the package, not part of it).
# Usage: package_test.sh ZIP STAND_IN_HOST_EXE SAMPLE_LOG VERSION WORK_DIR
# Runs on the display of the test run (scripts/wine-env.sh).
set -euo pipefail
zip="$1" host="$2" log="$3" version="$4" work="$5"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/xp_prefix.sh"
start_xp_prefix "$work"

# Exactly the shipped files, at the places the host's folder wants them.
entries="$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')"
[ "$entries" = "Plugins/Modepad.exe Plugins/Stats.dll SHA256SUMS TARVOK-MELINDRASTU.txt logcheck.exe " ] ||
  fail "unexpected package contents: $entries"
folder="$WINEPREFIX/drive_c/MixW"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"
cd "$folder"

# The checksums cover every other file and hold.
sums="$(tr -d '\r' <SHA256SUMS | awk '{ print $2 }' | LC_ALL=C sort | tr '\n' ' ')"
[ "$sums" = "Plugins/Modepad.exe Plugins/Stats.dll TARVOK-MELINDRASTU.txt logcheck.exe " ] ||
  fail "SHA256SUMS covers: $sums"
sha256sum --quiet -c SHA256SUMS || fail "a checksum does not match"

# The guide: every line ends in CR LF, as Notepad wants it.
lines="$(tr -cd '\n' <TARVOK-MELINDRASTU.txt | wc -c)"
crlf_lines="$(grep -c $'\r$' TARVOK-MELINDRASTU.txt || true)"
[ "$lines" -gt 0 ] && [ "$lines" = "$crlf_lines" ] ||
  fail "guide: $crlf_lines of $lines lines end in CR LF"
[ "$(tail -c 2 TARVOK-MELINDRASTU.txt | od -An -c | tr -d ' ')" = '\r\n' ] ||
  fail "guide: the last line does not end in CR LF"

cp "$host" stand_in_host.exe
cp "$log" sample.adi

timeout 60 wine stand_in_host.exe --version </dev/null >version.txt || fail "--version failed"
[ "$(cat version.txt)" = "$(printf 'Stats.dll %s\r\n' "$version")" ] ||
  fail "--version printed: $(cat -A version.txt)"

# To a file, not a pipe: the mode panel that the plug-in starts inherits the
# host's output and would hold a pipe open.
timeout 120 wine stand_in_host.exe score sample.adi </dev/null >result.txt ||
  fail "the pass failed"
printf '%s\r\n' \
  $'\t\t\tTARVOK MELINDRASTU' \
  $'\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB' \
  $'160\t 54\t 132\t 26\t 0\t 40\t 14' \
  $'80\t 88\t 190\t 34\t 53\t 26\t 9' \
  $'40\t 80\t 176\t 32\t 36\t 44\t 0' \
  $'20\t 56\t 140\t 28\t 13\t 15\t 28' \
  $'15\t 28\t 88\t 20\t 18\t 10\t 0' \
  $'10\t 31\t 91\t 20\t 0\t 16\t 15' \
  $'Total\t 337\t 817\t 160\t 120\t 151\t 66' \
  '' \
  'Score: 817' \
  'Score argument: 817' >expected.txt
cmp expected.txt result.txt || fail "result differs: $(cat -A result.txt)"
grep -qx $'Claimed=817\r\\?' Plugins/ZORMI.ini || fail "Plugins/ZORMI.ini: $(cat -A Plugins/ZORMI.ini)"
refused="$(grep -c '^QSO: ' err.txt || true)"
[ "$refused" = 12 ] || fail "err.txt lists $refused refused QSOs, not 12"
echo "package $(basename "$zip"): contents, checksums, guide and a whole pass on Windows XP: ok"
