#!/usr/bin/env bash
# Compiles the Windows installer (host/data/windows/installer.nsi) from a staged game folder:
#   scripts/make-installer.sh STAGE OUT.exe [VERSION]
# STAGE holds the files the installer carries (scripts/package-win.sh stages them in
# build/dist/KelvoDashmere). VERSION defaults to the project's own, from host/CMakeLists.txt.
# The picture beside the welcome and finish pages is painted here from the game's icon (the
# native paint-icons tool, built by scripts/build-win.sh) into build/host-win64/installer-side.bmp.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

[ $# -ge 2 ] && [ $# -le 3 ] || { echo "usage: scripts/make-installer.sh STAGE OUT.exe [VERSION]" >&2; exit 2; }
stage=$(cd "$1" && pwd)
out=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
version=${3:-$(sed -n 's/^project(KelvoDashmere VERSION \([0-9.]*\).*/\1/p' host/CMakeLists.txt)}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make-installer: bad version '$version' (x.y.z)" >&2; exit 2; }

painter=build/host/paint-icons
ico=build/host-win64/kelvo-dashmere.ico
for f in "$painter" "$ico"; do
  [ -f "$f" ] || { echo "make-installer: $f is missing (run scripts/build-win.sh)" >&2; exit 1; }
done

# The side picture: Modern UI's 164 x 314 panel, in the colours the game's page opens on (its
# backdrop's blue fading to the dark edge), the icon near the top and a chequered finish line
# along the bottom. A 24-bit BMP without alpha, which every Windows loads.
side=build/host-win64/installer-side.bmp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$painter" "$work" 128
convert -size 12x12 'xc:#1d1d26' xc:white +append \( xc:white 'xc:#1d1d26' +append \) -append \
    -write mpr:chequer +delete \
  -size 164x314 'gradient:#234a8a-#0b1430' \
  \( -size 164x24 tile:mpr:chequer \) -gravity south -composite \
  "$work/128/kelvo-dashmere.png" -gravity north -geometry +0+40 -composite \
  -strip -type TrueColor -alpha off "BMP3:$work/side.bmp"
if [ ! -f "$side" ] || ! cmp -s "$work/side.bmp" "$side"; then cp "$work/side.bmp" "$side"; fi

log=$out.makensis.log
rm -f "$out"
makensis -V2 -WX -DDIST="$stage" -DOUTFILE="$out" -DICON="$root/$ico" -DSIDE_BITMAP="$root/$side" \
  -DVERSION="$version" host/data/windows/installer.nsi >"$log" 2>&1 \
  || { cat "$log" >&2; exit 1; }
