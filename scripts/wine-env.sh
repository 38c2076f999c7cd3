# Sourced by the run and test scripts: a private 32-bit Wine prefix and a
# private Xvfb display for this run. Call wine_env_start, then wine_env_stop.
# WINE_ENV_DIR: where the prefix lives (default: build/wine).

wine_env_start() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  export WINE_ENV_DIR="${WINE_ENV_DIR:-$root/build/wine}"
  export WINEPREFIX="$WINE_ENV_DIR/prefix"
  export WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  mkdir -p "$WINE_ENV_DIR"

  # A display of our own: the first free number from 91 on.
  local n=91
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$WINE_ENV_DIR/xvfb.log" 2>&1 &
  WINE_ENV_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done

  if [ ! -f "$WINEPREFIX/.stats-ready" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i </dev/null >"$WINE_ENV_DIR/wineboot.log" 2>&1 || true
    wineserver -w
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    wine reg import "$root/scripts/wine-settings.reg" </dev/null >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.stats-ready"
  fi
  # One Wine session for the whole run, its system processes started here
  # with no output of ours: started by a test's program instead, they would
  # inherit that program's stderr, and a fault of theirs would land in it.
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1 || true
}

wine_env_stop() {
  wineserver -k 2>/dev/null || true
  [ -n "${WINE_ENV_XVFB_PID:-}" ] && kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
  wait "${WINE_ENV_XVFB_PID:-}" 2>/dev/null || true
}
