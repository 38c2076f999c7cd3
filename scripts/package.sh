#!/usr/bin/env bash
# Packs one zip: the shipped programs at their places (for the operator's,
# in the host's folder), the guide as a text file (CR LF) and SHA256SUMS over
# all of them (CR LF; "sha256sum -c SHA256SUMS" checks it). Nothing else
# goes in, so the operator's archive unpacks into the host's folder as is.
# Usage: scripts/package.sh ZIP GUIDE.md GUIDE_NAME DIST_DIR FILE...
#   GUIDE_NAME: the guide's name in the zip, e.g. TARVOK-MELINDRASTU.txt
#   FILE: a shipped file relative to DIST_DIR, e.g. Plugins/Stats.dll
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zip_path="$(realpath -m "$1")"; guide="$2"; guide_name="$3"; dist="$4"
shift 4

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
for f in "$@"; do
  mkdir -p "$stage/$(dirname "$f")"
  cp "$dist/$f" "$stage/$f"
done
bash "$here/guide-text.sh" "$guide" >"$stage/$guide_name"
(cd "$stage" && sha256sum "$@" "$guide_name" | sed 's/$/\r/' >SHA256SUMS)

rm -f "$zip_path"
# -X: no Unix extra fields; -D: no folder entries.
(cd "$stage" && zip -q -X -D "$zip_path" "$@" "$guide_name" SHA256SUMS)
