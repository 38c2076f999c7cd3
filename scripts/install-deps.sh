#!/usr/bin/env bash
# Installs what the build and the tests need, when it is missing. Idempotent,
# no prompts; run as root on Debian.
set -euo pipefail

# Wine keeps its recommended packages: they bring its fonts and the i386 X
# libraries. The screenshot tools, and the browser that renders logcheck's
# page, come without theirs.
with_recommends=(cmake make g++ clang libclang-rt-14-dev libgtest-dev
                 googletest libbenchmark-dev g++-mingw-w64-i686
                 binutils-mingw-w64-i686 wine wine32:i386 xvfb zip unzip)
without_recommends=(xdotool imagemagick x11-utils chromium)

have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
missing() { for pkg in "$@"; do have "$pkg" || echo "$pkg"; done; }

mapfile -t need < <(missing "${with_recommends[@]}")
mapfile -t need_bare < <(missing "${without_recommends[@]}")
[ ${#need[@]} -eq 0 ] && [ ${#need_bare[@]} -eq 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  echo "missing packages: ${need[*]} ${need_bare[*]} (run as root to install them)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -q
[ ${#need[@]} -eq 0 ] || apt-get install -y -q "${need[@]}"
[ ${#need_bare[@]} -eq 0 ] || apt-get install -y -q --no-install-recommends "${need_bare[@]}"
