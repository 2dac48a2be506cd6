#!/usr/bin/env bash
# Runs Windows programs under Debian's Wine in the project's own throwaway prefix
# (build/wine-prefix, made on first use in about ten seconds and kept for later runs).
#   scripts/wine.sh PROGRAM.exe [ARGS...]   run a program; its exit status is returned
#   scripts/wine.sh --launcher              print the path of the Wine launcher
#   scripts/wine.sh --env                   print the environment to run the launcher by hand
#                                           (eval "$(scripts/wine.sh --env)"; "$WINE" x.exe)
#   scripts/wine.sh --stop                  end every process of the prefix
# Wine's own logging is off (WINEDEBUG=-all unless set), and its Mono and Gecko add-ons are
# never asked for: the machine cannot download them and the host needs neither.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

launcher() {
  # Debian's wine64 keeps its launcher outside PATH.
  local w
  for w in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
    if [ -n "$w" ] && [ -x "$w" ]; then echo "$w"; return 0; fi
  done
  echo "wine.sh: no Wine launcher found; install wine64 (scripts/setup.sh)" >&2
  return 1
}

WINE=$(launcher)
WINESERVER=$(dirname "$WINE")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || echo wineserver)
export WINEPREFIX=${KELVO_WINEPREFIX:-$root/build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

ensure_prefix() {
  local version stamp="$WINEPREFIX/.kelvo-wine-version"
  version=$("$WINE" --version)
  if [ "$(cat "$stamp" 2>/dev/null)" = "$version" ] && [ -f "$WINEPREFIX/system.reg" ]; then
    return 0
  fi
  echo "wine.sh: making the Wine prefix $WINEPREFIX (once)" >&2
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Without a display Wine cannot show its start-up window; the prefix is made all the same.
  DISPLAY= "$WINE" wineboot --init >/dev/null 2>&1 || true
  "$WINESERVER" -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "wine.sh: making the prefix failed" >&2; return 1; }
  echo "$version" >"$stamp"
}

case "${1:-}" in
  --launcher) echo "$WINE" ;;
  --env)
    ensure_prefix
    printf 'export WINE=%q WINESERVER=%q WINEPREFIX=%q WINEDEBUG=%q WINEDLLOVERRIDES=%q\n' \
      "$WINE" "$WINESERVER" "$WINEPREFIX" "$WINEDEBUG" "$WINEDLLOVERRIDES" ;;
  --stop) "$WINESERVER" -k 2>/dev/null || true ;;
  "") echo "usage: scripts/wine.sh PROGRAM.exe [ARGS...] | --launcher | --env | --stop" >&2; exit 2 ;;
  *)
    ensure_prefix
    exec "$WINE" "$@" ;;
esac
