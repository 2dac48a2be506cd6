#!/usr/bin/env bash
# Makes the Windows packages from the cross build:
#   build/dist/KelvoDashmere-win64.zip   the game's folder: KelvoDashmere.exe, WebView2Loader.dll,
#                                        README.txt and the licences of the fonts and the SDK
#   build/dist/KelvoDashmere-setup.exe   an installer of the same files, per user, with a
#                                        Start-menu shortcut and an uninstaller, opening on a
#                                        welcome page and ending on one that starts the game
#                                        (scripts/make-installer.sh)
# Builds what is missing first (scripts/build-win.sh); needs scripts/setup.sh run once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-win.sh KelvoDashmere
exe=build/host-win64/KelvoDashmere.exe
ico=build/host-win64/kelvo-dashmere.ico
loader=build/webview2/sdk/build/native/x64/WebView2Loader.dll
sdk_licence=build/webview2/sdk/LICENSE.txt
sdk_notice=build/webview2/sdk/NOTICE.txt
lilita=node_modules/@fontsource/lilita-one/LICENSE
fredoka=node_modules/@fontsource-variable/fredoka/LICENSE
for f in "$exe" "$ico" "$loader" "$sdk_licence" "$sdk_notice" "$lilita" "$fredoka"; do
  [ -f "$f" ] || { echo "package-win: $f is missing (run scripts/setup.sh and scripts/build-win.sh)" >&2; exit 1; }
done

dist=build/dist
stage=$dist/KelvoDashmere
rm -rf "$stage"
mkdir -p "$stage/licenses"
x86_64-w64-mingw32-strip -o "$stage/KelvoDashmere.exe" "$exe"
cp "$loader" "$stage/WebView2Loader.dll"
# Windows' own editors expect CRLF line ends in plain text.
for pair in "host/data/windows/README.txt:README.txt" "$lilita:licenses/LilitaOne-OFL.txt" \
            "$fredoka:licenses/Fredoka-OFL.txt" "$sdk_licence:licenses/WebView2-SDK-LICENSE.txt" \
            "$sdk_notice:licenses/WebView2-SDK-NOTICE.txt"; do
  sed 's/\r$//; s/$/\r/' "${pair%%:*}" >"$stage/${pair#*:}"
done

rm -f "$dist/KelvoDashmere-win64.zip"
(cd "$dist" && zip -q -X -r KelvoDashmere-win64.zip KelvoDashmere)

scripts/make-installer.sh "$stage" "$dist/KelvoDashmere-setup.exe"
echo "package-win: $dist/KelvoDashmere-win64.zip and $dist/KelvoDashmere-setup.exe"
