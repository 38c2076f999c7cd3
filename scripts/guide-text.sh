#!/usr/bin/env bash
# Turns the operator's guide (Markdown) into the plain text file of the
# package: headings underlined, pictures named by their file (they stay in
# docs/ of the sources; the text around them says what they show), links as
# "text (address)", no code marks, CR LF line ends, so Notepad shows it as
# it is meant. Refuses a guide with bytes outside ASCII or lines longer than
# 78 characters, which Notepad would garble or make the reader scroll for.
# Usage: scripts/guide-text.sh GUIDE.md > GUIDE.txt
set -euo pipefail
guide="$1"
if LC_ALL=C grep -n '[^ -~]' "$guide" >&2; then
  echo "$guide: only printable ASCII, please (lines above)" >&2
  exit 1
fi
LC_ALL=C sed -E \
    -e 's/!\[([^]]*)\]\(([^)]*)\)/[Picture: \1 (docs\/\2 in the sources)]/g' \
    -e 's/\[([^]]*)\]\(#[^)]*\)/\1/g' \
    -e 's/\[([^]]*)\]\(([^)]*)\)/\1 (\2)/g' \
    -e 's/\*\*([^*]+)\*\*/\1/g' \
    -e 's/`//g' "$guide" |
LC_ALL=C awk '
  function underline(text, ch,   line) {
    line = text; gsub(/./, ch, line); return line
  }
  /^```/ { fence = !fence; next }
  fence  { out("    " $0); next }
  /^# /   { t = substr($0, 3); out(t); out(underline(t, "=")); next }
  /^## /  { t = substr($0, 4); out(t); out(underline(t, "-")); next }
  /^### / { t = substr($0, 5); out(t); next }
  { out($0) }
  function out(line) {
    if (length(line) > 78) {
      print "line too long for Notepad: " line > "/dev/stderr"; bad = 1
    }
    printf "%s\r\n", line
  }
  END { exit bad }'
