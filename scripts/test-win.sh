#!/usr/bin/env bash
# Runs the tests of the Windows host under Wine, after scripts/build-win.sh: the unit tests
# (CTest over the cross-built GoogleTest programs, started through scripts/wine.sh) and the
# JavaScript tests of the Windows program in tests/windows (node --test). Exits non-zero when
# anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
(cd build/host-win64 && ctest --output-on-failure) || status=1
if compgen -G "tests/windows/*.test.js" >/dev/null; then
  mkdir -p test-results
  node --test --test-concurrency=1 tests/windows || status=1
fi
scripts/wine.sh --stop
exit $status
