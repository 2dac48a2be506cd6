#!/usr/bin/env bash
# Builds the Debian package build/dist/kelvo-dashmere_<version>_amd64.deb from the desktop
# host (CPack), then checks it: desktop-file-validate, appstreamcli validate (offline) and
# lintian. Exits non-zero when the build fails or a check reports an error; lintian's
# warnings are printed and kept.
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022   # the package's folders and files are 0755 / 0644 whatever the caller's umask

./scripts/build-host.sh
dist=build/dist
mkdir -p "$dist"
rm -f "$dist"/kelvo-dashmere_*.deb
(cd build/host && cpack -G DEB -B "../../$dist" >"../dist.cpack.log" 2>&1) \
  || { cat build/dist.cpack.log >&2; exit 1; }
rm -rf "$dist/_CPack_Packages"
deb=$(ls "$dist"/kelvo-dashmere_*_amd64.deb)
echo "package: $deb"

# The checks look at the files as the package holds them.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
failed=0
desktop-file-validate "$tree/usr/share/applications/kelvo-dashmere.desktop" || failed=1
appstreamcli validate --no-net --no-color "$tree"/usr/share/metainfo/*.metainfo.xml || failed=1
echo "lintian:"
lintian --no-cfg --tag-display-limit 0 "$deb" | tee "$dist/lintian.txt" || true
if grep -q '^E: ' "$dist/lintian.txt"; then failed=1; fi
[ "$failed" = 0 ] || { echo "package-deb: a check failed" >&2; exit 1; }
echo "package-deb: all checks passed"
