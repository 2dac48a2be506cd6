#!/usr/bin/env bash
# Makes the web release: build/dist/kelvo-dashmere-web.zip, the web root as it is served, with
# index.html at the top of the archive, for any static web host or game portal that takes an
# HTML5 zip. The game uses relative addresses only, so it runs from whatever folder it is
# unpacked into. The fonts' licence goes with them, in licenses/. Needs scripts/setup.sh run
# once (the fonts and the icons are generated).
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022

for f in web/fonts/lilita.woff2 web/fonts/fredoka.woff2 web/icons/icon-192.png web/icons/icon-512.png \
         web/icons/maskable-512.png; do
  [ -f "$f" ] || { echo "package-web: $f is missing (run scripts/setup.sh)" >&2; exit 1; }
done
# A link could point anywhere on this machine; the archive holds the web root's own files only.
if [ -n "$(find web -type l)" ]; then
  echo "package-web: the web root holds symbolic links:" >&2
  find web -type l >&2
  exit 1
fi

dist=build/dist
zip=$dist/kelvo-dashmere-web.zip
stage=$dist/kelvo-dashmere-web
rm -rf "$stage" "$zip"
mkdir -p "$stage/licenses"
cp -R web/. "$stage/"
cp node_modules/@fontsource/lilita-one/LICENSE "$stage/licenses/LilitaOne-OFL.txt"
# The worker's cache is named after its release. A published zip whose files changed must
# never be answered from a player's cache of the last one, even when nobody raised the
# version: the packed worker's release is the version plus a digest of every other file.
digest=$(cd "$stage" && find . -type f ! -name sw.js ! -path './licenses/*' -print0 | LC_ALL=C sort -z \
  | xargs -0 sha256sum | sha256sum | cut -c1-12)
release=$(sed -n "s/^const RELEASE = '\([^']*\)';$/\1/p" "$stage/sw.js")
[ -n "$release" ] || { echo "package-web: no RELEASE line in sw.js" >&2; exit 1; }
sed -i "s/^const RELEASE = '[^']*';$/const RELEASE = '$release+$digest';/" "$stage/sw.js"
cp node_modules/@fontsource-variable/fredoka/LICENSE "$stage/licenses/Fredoka-OFL.txt"
# Hidden files (an editor's or the file manager's) stay out.
(cd "$stage" && zip -q -X -r "../$(basename "$zip")" . -x '.*' '*/.*')
rm -rf "$stage"
echo "package-web: $zip ($(unzip -Z1 "$zip" | grep -vc '/$') files)"
