#!/usr/bin/env bash
# The crosscheck program from outside: exit statuses, what is refused, an
# empty folder, a 10 MB line, no progress when stderr is not a terminal.
# Usage: crosscheck_program_test.sh CROSSCHECK WORKDIR
set -u
program="$1"
work="$2"
rm -rf "$work" && mkdir -p "$work/logs" "$work/empty"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_status() {  # expected, then the command
  local expected="$1"; shift
  "$@" > "$work/stdout" 2> "$work/stderr"
  local got=$?
  [ "$got" = "$expected" ] || fail "status $got, not $expected: $*"
}

log() {  # call code qso-lines...
  local call="$1" code="$2"; shift 2
  printf 'START-OF-LOG: 3.0\r\nCALLSIGN: %s\r\n' "$call"
  for line in "$@"; do printf 'QSO: %s\r\n' "$line"; done
  printf 'END-OF-LOG:\r\n'
}

# Usage errors.
expect_status 2 "$program"
expect_status 2 "$program" --out "$work/out"
expect_status 2 "$program" "$work/logs"
expect_status 2 "$program" --out "$work/out" --start 2012-03-03 "$work/logs"
expect_status 2 "$program" --out "$work/out" --start 2012-03-03T14:00 --end 2012-03-03T12:00 "$work/logs"
expect_status 2 "$program" --out "$work/out" --bogus "$work/logs"

# An empty folder: nothing refused, empty tables, a message.
expect_status 0 "$program" --out "$work/out-empty" "$work/empty"
grep -q "no files" "$work/stderr" || fail "no message for an empty folder"
[ "$(cat "$work/out-empty/verdicts.csv")" = "$(printf 'log,line,call,verdict,correct\r')" ] ||
  fail "verdicts of an empty folder"

# Two good logs: exit 0, no progress on a stderr that is a file.
log QQ1AAA MW "14025 CW 2012-03-03 1200 QQ1AAA 599 MW QQ2BBB 599 RA" > "$work/logs/a.cbr"
log QQ2BBB RA "14025 CW 2012-03-03 1200 QQ2BBB 599 RA QQ1AAA 599 MW" > "$work/logs/b.cbr"
expect_status 0 "$program" --out "$work/out" --start 2012-03-03T12:00 --end 2012-03-04T12:00 "$work/logs"
[ -s "$work/stderr" ] && fail "stderr not empty: $(cat "$work/stderr")"
for f in verdicts.csv scores.csv refused.csv reports/QQ1AAA.txt reports/QQ2BBB.txt; do
  [ -f "$work/out/$f" ] || fail "no $f"
done

# A binary file, a second log of a station, a log without CALLSIGN:, a
# 10 MB line: exit 1, each file in scores.csv or refused.csv.
printf '\x7fELF\x00\x00\x01' > "$work/logs/c.bin"
log QQ1AAA MW > "$work/logs/a-empty.cbr"
printf 'START-OF-LOG: 3.0\nQSO: 14030 CW 2012-03-03 1210 QQ3CCC 599 TW QQ1AAA 599 MW\nEND-OF-LOG:\n' \
  > "$work/logs/d.log"
{ printf 'START-OF-LOG: 3.0\nCALLSIGN: QQ4DDD\nSOAPBOX: '
  head -c 10485760 /dev/zero | tr '\0' 'x'
  printf '\nQSO: 7010 CW 2012-03-03 1220 QQ4DDD 599 SB QQ1AAA 599 MW\nEND-OF-LOG:\n'; } > "$work/logs/e.log"
expect_status 1 "$program" --out "$work/out2" "$work/logs"
grep -q "c.bin: refused: not a log: binary data" "$work/stderr" || fail "binary file not told"
for name in a.cbr b.cbr d.log e.log; do
  grep -q "^$name," "$work/out2/scores.csv" || fail "$name not in scores.csv"
done
for name in a-empty.cbr c.bin; do
  grep -q "^$name," "$work/out2/refused.csv" || fail "$name not in refused.csv"
done
grep -q "^d.log,QQ3CCC," "$work/out2/scores.csv" || fail "station of a log without CALLSIGN:"
grep -q "^e.log,QQ4DDD," "$work/out2/scores.csv" || fail "log with a 10 MB line"

# A file named on the command line keeps its path as its name; a missing
# one is refused.
expect_status 1 "$program" --out "$work/out3" "$work/logs/a.cbr" "$work/nothing.cbr"
grep -q "^$work/logs/a.cbr," "$work/out3/scores.csv" || fail "path as given"
grep -q "^$work/nothing.cbr,cannot open" "$work/out3/refused.csv" || fail "missing file"

# An output folder that cannot be made.
expect_status 2 "$program" --out "$work/logs/a.cbr/out" "$work/logs"

[ "$failures" = 0 ] && echo "all passed"
exit $((failures > 0))
