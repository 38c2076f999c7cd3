#!/usr/bin/env bash
# Installs what the build and the tests need, when it is missing. Idempotent,
# no prompts; run as root on Debian.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

for pkg in cmake make g++ clang libclang-rt-14-dev libgtest-dev googletest \
           libbenchmark-dev g++-mingw-w64-i686 binutils-mingw-w64-i686 \
           wine wine32:i386 xvfb xdotool imagemagick x11-utils chromium; do
  have "$pkg" || need+=("$pkg")
done
[ ${#need[@]} -eq 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  echo "missing packages: ${need[*]} (run as root to install them)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -q
# Wine keeps its recommended packages: they bring its fonts and the i386 X
# libraries. The screenshot tools, and the browser that renders logcheck's
# page, come without theirs.
apt-get install -y -q cmake make g++ clang libclang-rt-14-dev libgtest-dev \
  googletest libbenchmark-dev g++-mingw-w64-i686 binutils-mingw-w64-i686 \
  wine wine32:i386 xvfb
apt-get install -y -q --no-install-recommends xdotool imagemagick x11-utils \
  chromium
