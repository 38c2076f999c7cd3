# A fresh Wine prefix of its own set to Windows XP, for the package tests.
# Source it, then call start_xp_prefix WORK_DIR: it exports WINEPREFIX
# (WORK_DIR/prefix), ends the prefix's wineserver on exit, and fails unless
# the prefix reports Windows 5.1. The caller defines fail().

start_xp_prefix() {
  local work="$1"
  export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  trap 'wineserver -k 2>/dev/null || true' EXIT
  timeout 240 wineboot -i </dev/null >"$work/wineboot.log" 2>&1 || fail "wineboot failed"
  timeout 60 wine winecfg -v winxp </dev/null >>"$work/wineboot.log" 2>&1
  wineserver -w
  local windows
  windows="$(timeout 60 wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' \
               /v CurrentVersion </dev/null 2>/dev/null | tr -d '\r' |
             awk '$1 == "CurrentVersion" { print $NF }')"
  [ "$windows" = "5.1" ] || fail "the prefix reports Windows '$windows', not XP (5.1)"
}
