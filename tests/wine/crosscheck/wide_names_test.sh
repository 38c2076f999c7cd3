#!/usr/bin/env bash
# crosscheck.exe and logcheck.exe read and write names that the ANSI code
# page cannot hold. Two stations' logs sit in a Cyrillic folder, one under a
# Japanese name; crosscheck.exe checks the folder into a Cyrillic results
# folder, and logcheck.exe writes its page beside the Japanese log.
# Usage: wide_names_test.sh CROSSCHECK_EXE LOGCHECK_EXE WORK_DIR
# Runs in the test run's Wine prefix (scripts/wine-env.sh).
set -euo pipefail
crosscheck="$1" logcheck="$2" work="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }
# Wine turns the UTF-8 bytes of Unix names into Unicode under a UTF-8 locale.
export LC_ALL=C.UTF-8

rm -rf "$work"
logs="$work/Логи"
mkdir -p "$logs"
# QQ1AAA confirms QQ2BBB on 80 m; QQ9ZZZ sent no log and is in no other log.
printf '%s\r\n' "START-OF-LOG: 3.0" "CALLSIGN: QQ1AAA" "CLAIMED-SCORE: 8" \
  "QSO:  3512 CW 2012-03-03 1206 QQ1AAA        599 MW     QQ2BBB        599 RA" \
  "QSO:  3514 CW 2012-03-03 1210 QQ1AAA        599 MW     QQ9ZZZ        599 TW" \
  "END-OF-LOG:" >"$logs/日本.cbr"
printf '%s\n' "START-OF-LOG: 3.0" "CALLSIGN: QQ2BBB" \
  "QSO: 3512 CW 2012-03-03 1206 QQ2BBB 599 RA QQ1AAA 599 MW" \
  "END-OF-LOG:" >"$logs/Второй.log"

cd "$work"
status=0
timeout 120 wine "$crosscheck" --out "Итоги" "Логи" </dev/null >out.txt 2>err.txt ||
  status=$?
[ "$status" -eq 0 ] || fail "crosscheck.exe exit status $status: $(cat err.txt)"
expected=$'log,line,call,verdict,correct\r\nВторой.log,3,QQ1AAA,OK,\r\n日本.cbr,4,QQ2BBB,OK,\r\n日本.cbr,5,QQ9ZZZ,UNIQUE,\r\n'
actual="$(cat "Итоги/verdicts.csv"; echo x)"
[ "${actual%x}" = "$expected" ] ||
  fail "verdicts.csv differs: $(od -c "Итоги/verdicts.csv" | head -20)"
expected=$'log,callsign,claimed,qsos,credited,mults,score,clock_offset_min\r\nВторой.log,QQ2BBB,,1,1,1,4,0\r\n日本.cbr,QQ1AAA,8,2,2,2,8,0\r\n'
actual="$(cat "Итоги/scores.csv"; echo x)"
[ "${actual%x}" = "$expected" ] || fail "scores.csv differs: $(cat "Итоги/scores.csv")"
[ -s "Итоги/reports/QQ1AAA.txt" ] && [ -s "Итоги/reports/QQ2BBB.txt" ] ||
  fail "station reports missing: $(ls -R Итоги)"

status=0
timeout 120 wine "$logcheck" "Логи/日本.cbr" --html "Логи/日本.html" </dev/null \
  >out.txt 2>err.txt || status=$?
[ "$status" -eq 0 ] || fail "logcheck.exe exit status $status: $(cat out.txt err.txt)"
grep -q "<html" "Логи/日本.html" || fail "logcheck.exe wrote no page beside the log"
echo "PASS"
