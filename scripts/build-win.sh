#!/usr/bin/env bash
# Cross-compiles the desktop host for 64-bit Windows into build/host-win64 (Release, two jobs,
# quiet), with Debian's mingw-w64 (host/cmake/mingw-w64-x86_64.cmake).
#   scripts/build-win.sh            build everything (the host, its unit tests)
#   scripts/build-win.sh TARGET...  build only these targets
# Needs: scripts/setup.sh run first (compiler, Wine, the WebView2 SDK under build/webview2).
# Build-time tools come from the native build in build/host, built here when missing.
# GoogleTest is built for Windows once from Debian's source package and kept in build/gtest-win64.
# Incremental: a second run only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
toolchain=$root/host/cmake/mingw-w64-x86_64.cmake
build=build/host-win64
mkdir -p build

# The native build-time tools (web-root embedder, icon painters, string tables) and the
# compiled catalogs the string tables are made from.
if [ ! -f build/host/CMakeCache.txt ]; then
  cmake -S host -B build/host -DCMAKE_BUILD_TYPE=Release >build/host.configure.log 2>&1 \
    || { cat build/host.configure.log >&2; exit 1; }
fi
cmake --build build/host -j2 --target embed-web paint-icons make-ico make-string-tables translations >build/host-tools.build.log 2>&1 \
  || { tail -30 build/host-tools.build.log >&2; exit 1; }

# GoogleTest for Windows, from /usr/src/googletest, rebuilt only when Debian's package changes.
gtest=build/gtest-win64
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
if [ "$(cat "$gtest/version" 2>/dev/null)" != "$gtest_version" ]; then
  echo "build-win: building GoogleTest $gtest_version for Windows (once)"
  rm -rf "$gtest"
  mkdir -p "$gtest"
  { cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$root/$gtest/install" \
    && cmake --build "$gtest/build" -j2 && cmake --install "$gtest/build"; } \
    >"$gtest.log" 2>&1 || { tail -30 "$gtest.log" >&2; exit 1; }
  echo "$gtest_version" >"$gtest/version"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S host -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DGTest_DIR="$root/$gtest/install/lib/cmake/GTest" \
    -DKELVO_NATIVE_BUILD="$root/build/host" \
    -DKELVO_WEBVIEW2_SDK="$root/build/webview2/sdk" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine.sh" \
    >"$build.configure.log" 2>&1 \
    || { mkdir -p "$build"; cat "$build.configure.log" >&2; rm -f "$build/CMakeCache.txt"; exit 1; }
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
# Only errors and warnings reach the terminal; the full log stays beside the build.
if ! cmake --build "$build" -j2 "${targets[@]}" >"$build.build.log" 2>&1; then
  grep -E 'error|Error|warning' "$build.build.log" | head -50 >&2 || true
  tail -20 "$build.build.log" >&2
  exit 1
fi
grep -E 'warning:' "$build.build.log" | head -20 >&2 || true
