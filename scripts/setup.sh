#!/usr/bin/env bash
# Installs what the game, its tests and the desktop host need: Debian packages that are
# missing, the npm packages of the lock file, the two font files and the web app's icons in
# the web root, and the WebView2 SDK for the Windows build (from NuGet, when the machine has the .NET SDK).
# Safe to run again: it only does work when something is missing or out of date.
set -euo pipefail
cd "$(dirname "$0")/.."

DEB_PACKAGES=(
  chromium firefox-esr
  libjavascriptcoregtk-4.0-bin gjs
  g++ cmake make pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libboost-dev nlohmann-json3-dev libgtest-dev googletest
  xvfb xdotool openbox x11-utils imagemagick
  sox fonts-dejavu-core
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
  dpkg-dev file desktop-file-utils appstream lintian gettext
  nsis icoutils zip unzip
  python3
  postgresql
)

# Node.js and npm: the machine's own when it has them (18.20 or newer), otherwise Debian's.
if ! command -v node >/dev/null; then DEB_PACKAGES+=(nodejs); fi
if ! command -v npm >/dev/null; then DEB_PACKAGES+=(npm); fi

missing=()
for p in "${DEB_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "setup: installing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "setup: these Debian packages are missing; please run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

if ! node -e 'const [a, b] = process.versions.node.split(".").map(Number);
               process.exit(a > 18 || (a === 18 && b >= 20) ? 0 : 1)'; then
  echo "setup: Node.js 18.20 or newer is needed; this is $(node --version)." >&2
  exit 1
fi

# npm packages: reinstall only when the lock file changed since the last install.
stamp=node_modules/.package-lock.json
if [ ! -f "$stamp" ] || [ package-lock.json -nt "$stamp" ]; then
  echo "setup: installing npm packages"
  npm ci --no-audit --no-fund --loglevel=error
  touch "$stamp"
fi

# The two fonts come from their npm packages; the web root carries copies.
copy_font() {
  local src="$1" dst="$2"
  if [ ! -f "$dst" ] || ! cmp -s "$src" "$dst"; then cp "$src" "$dst"; fi
}
mkdir -p web/fonts
copy_font node_modules/@fontsource/lilita-one/files/lilita-one-latin-400-normal.woff2 web/fonts/lilita.woff2
copy_font node_modules/@fontsource-variable/fredoka/files/fredoka-latin-wght-normal.woff2 web/fonts/fredoka.woff2
# The letters beyond Latin-1 (Polish, and the accents of every other language) and Hebrew,
# fetched by the page only when a text on it needs them (unicode-range in style.css). The
# title face has no Hebrew of its own: Rubik's heaviest-but-one weight, round-cornered and
# bold like it, stands in for its Hebrew letters.
copy_font node_modules/@fontsource/lilita-one/files/lilita-one-latin-ext-400-normal.woff2 web/fonts/lilita-ext.woff2
copy_font node_modules/@fontsource-variable/fredoka/files/fredoka-latin-ext-wght-normal.woff2 web/fonts/fredoka-ext.woff2
copy_font node_modules/@fontsource-variable/fredoka/files/fredoka-hebrew-wght-normal.woff2 web/fonts/fredoka-hebrew.woff2
copy_font node_modules/@fontsource/rubik/files/rubik-hebrew-800-normal.woff2 web/fonts/rubik-hebrew.woff2
# Neither face has most of Latin Extended (Lilita One: Ł Š Ž and little else; Fredoka no more):
# Rubik's, heavy for the titles and semibold for the rest, draws the letters they lack (ą ć ę
# ń ś ź ż ğ ...), tried after their own.
copy_font node_modules/@fontsource/rubik/files/rubik-latin-ext-800-normal.woff2 web/fonts/rubik-ext.woff2
copy_font node_modules/@fontsource/rubik/files/rubik-latin-ext-600-normal.woff2 web/fonts/rubik-ext-body.woff2

# The message catalogs' reader: the package's own ES modules, served as they are.
mkdir -p web/lib/fluent
for f in node_modules/@fluent/bundle/esm/*.js node_modules/@fluent/bundle/esm/*.d.ts; do
  copy_font "$f" "web/lib/fluent/$(basename "$f")"
done

# The web app's icons, painted by the desktop icon's own code (needs the packages above).
./scripts/paint-web-icons.sh

# The WebView2 SDK for the Windows host. Debian has no .NET SDK: without `dotnet` the Windows
# build is skipped (./test says so), and everything else goes on.
if command -v dotnet >/dev/null; then
  ./scripts/restore-webview2.sh
fi
