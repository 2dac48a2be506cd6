#!/usr/bin/env bash
# Paints the web app's icons into web/icons/ with the desktop icon's own painter (the host's
# paint-icons tool), so the browser, the installed web app and the desktop show one picture:
#   icon-192.png, icon-512.png   the rounded tile, as the desktop shows it
#   maskable-512.png             the tile on an opaque backdrop, small enough that any mask a
#                                phone applies (circle, squircle) cuts only the backdrop
# The folder is generated, like web/fonts/: setup runs this, and a file is only replaced when
# its picture changed, so the host does not re-embed the web root for nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build-host.sh paint-icons
painter=build/host/paint-icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The safe zone of a maskable icon is the centred circle of 80 % of its width. The tile, painted
# at 320 of 512 px, keeps its rounded corners 193 px from the centre, inside that circle's 204.
"$painter" "$work" 192 512 320
# The page's own backdrop blue, so the mask's edge meets the colour the game opens on.
backdrop='#234a8a'
convert -size 512x512 "xc:$backdrop" "$work/320/kelvo-dashmere.png" -gravity center -composite \
  -strip -define png:exclude-chunks=date,time "PNG32:$work/maskable-512.png"

mkdir -p web/icons
place() {
  if [ ! -f "web/icons/$2" ] || ! cmp -s "$1" "web/icons/$2"; then cp "$1" "web/icons/$2"; fi
}
place "$work/192/kelvo-dashmere.png" icon-192.png
place "$work/512/kelvo-dashmere.png" icon-512.png
place "$work/maskable-512.png" maskable-512.png
