#!/usr/bin/env bash
# Configures (once) and builds the desktop host into build/host: Release, two jobs, quiet.
# Incremental: a second run only rebuilds what changed, web files included.
#   build-host.sh [TARGET...]   only the named targets (all of them when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/host
mkdir -p build
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S host -B "$build" -DCMAKE_BUILD_TYPE=Release >"$build.configure.log" 2>&1 \
    || { mkdir -p "$build"; cat "$build.configure.log" >&2; exit 1; }
fi
# Only errors and warnings reach the terminal; the full log stays beside the build.
targets=()
for t in "$@"; do targets+=(--target "$t"); done
if ! cmake --build "$build" -j2 "${targets[@]}" >"$build.build.log" 2>&1; then
  grep -E 'error|Error|warning' "$build.build.log" | head -50 >&2 || true
  tail -20 "$build.build.log" >&2
  exit 1
fi
grep -E 'warning:' "$build.build.log" | head -20 >&2 || true
