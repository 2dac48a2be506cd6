#!/usr/bin/env bash
# Proves the README's two commands on a fresh Debian 12: builds a minimal root with
# debootstrap under build/fresh-root, clones the current commit into it and runs, inside it
# as root, ./test and then ./play (which serves the game there, having no display; the page
# is fetched from the address it prints). Prints the time of each step and exits non-zero
# on any failure. Whatever it mounts is unmounted on every exit, Ctrl+C included.
#
# Not part of ./test: it takes many minutes and downloads Debian and npm packages.
# Needs root. KEEP_ROOT=1 keeps the root afterwards; otherwise it is removed on success.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
root="$repo/build/fresh-root"
suite=bookworm
ca_inside=/etc/ssl/machine-ca-certificates.crt

say() { echo "fresh-machine: $*"; }
die() { say "FAILED: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || die "run as root (debootstrap, mount and chroot need it)"

commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain)" ]; then
  say "note: uncommitted changes are not part of the test; it uses commit $commit"
fi

# --- the machine's own Debian mirror, from its apt sources (one-line and deb822 forms) ---
# Prints "URI SUITE" for every Debian source of the machine.
apt_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+([^[:space:]]+).*/\2 \3/p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'function flush() { if (types ~ /(^| )deb( |$)/ && enabled != "no")
                              for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++) print u[i], s[j]
                            nu = ns = 0; types = ""; enabled = "" }
         /^[[:space:]]*$/ { flush(); next }
         /^Types:/   { sub(/^Types:[[:space:]]*/, ""); types = $0 }
         /^Enabled:/ { enabled = $2 }
         /^URIs:/    { for (i = 2; i <= NF; i++) u[++nu] = $i }
         /^Suites:/  { for (i = 2; i <= NF; i++) s[++ns] = $i }
         END { flush() }' "$f"
  done
}
mirror=$(apt_sources | awk -v s="$suite" '$2 == s { print $1; exit }')
security=$(apt_sources | awk -v s="$suite-security" '$2 == s { print $1; exit }')
[ -n "$mirror" ] || die "no '$suite' source in /etc/apt/sources.list*"
say "mirror $mirror${security:+, security $security}"

# --- tools of this machine ---
need=()
command -v debootstrap >/dev/null || need+=(debootstrap)
command -v curl >/dev/null || need+=(curl)
if [ ${#need[@]} -gt 0 ]; then
  say "installing ${need[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# --- mounts: always undone ---
mounted=()   # mount points in the order they were made
mounts_below() { awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/mounts; }
stop_root_processes() {
  local p sig
  for sig in TERM KILL; do
    for p in /proc/[0-9]*; do
      if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ]; then kill -s "$sig" "${p#/proc/}" 2>/dev/null || true; fi
    done
    sleep 1
  done
}
cleanup() {
  local rc=$? i left
  trap - EXIT INT TERM
  if [ -d "$root" ]; then stop_root_processes; fi
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  left=$(mounts_below)
  if [ -n "$left" ]; then
    say "STILL MOUNTED (the root is kept): $left" >&2
    exit 1
  fi
  say "nothing is mounted below $root"
  if [ "$rc" = 0 ] && [ "${KEEP_ROOT:-0}" != 1 ]; then
    rm -rf --one-file-system "$root"
    say "removed the root"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'say "interrupted" >&2; exit 130' INT TERM

mount_in() {   # mount_in TARGET mount-arguments...
  local target="$root$1"; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
  mount --make-private "$target"
}

timed() {   # timed NAME command...: runs it and prints how long it took
  local name="$1" t0=$SECONDS; shift
  say "$name ..."
  if "$@"; then
    say "$name took $((SECONDS - t0)) s"
  else
    say "$name FAILED after $((SECONDS - t0)) s" >&2
    return 1
  fi
}

# --- the root ---
if [ -e "$root" ]; then
  [ -z "$(mounts_below)" ] || die "something is still mounted below $root; unmount it first"
  rm -rf --one-file-system "$root"
fi
mkdir -p "$root"
make_root() {
  debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$repo/build/fresh-debootstrap.log" 2>&1 \
    || { tail -20 "$repo/build/fresh-debootstrap.log" >&2; return 1; }
  # The sources a freshly installed Debian 12 has: the release, its updates and security.
  {
    echo "deb $mirror $suite main"
    echo "deb $mirror $suite-updates main"
    if [ -n "$security" ]; then echo "deb $security $suite-security main"; fi
  } >"$root/etc/apt/sources.list"
  # The network as this machine sees it: names and the certificate authorities it trusts.
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  mkdir -p "$(dirname "$root$ca_inside")"
  cp -L "${NODE_EXTRA_CA_CERTS:-/etc/ssl/certs/ca-certificates.crt}" "$root$ca_inside"
}
timed "creating the Debian 12 root (debootstrap minbase)" make_root

# On a real machine "/" is a mount point; in a bare chroot it is not, and the browser view's
# sandbox (bubblewrap) then cannot make its own mount namespace ("Failed to make / slave").
# Binding the root onto itself makes it one, so the sandbox runs there as it would on a machine.
mount_in "" --bind "$root"
mount_in /proc -t proc proc
mount_in /sys --bind /sys
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
mount_in /dev/shm -t tmpfs -o mode=1777 shm
mount_in /tmp -t tmpfs -o mode=1777 tmp

git clone -q --no-hardlinks "$repo" "$root/root/kelvo-dashmere"
git -C "$root/root/kelvo-dashmere" checkout -q --detach "$commit"
say "cloned commit $commit"

inside() {   # inside COMMAND: runs a shell command in the clone, as root, with a clean environment
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    NODE_EXTRA_CA_CERTS="$ca_inside" \
    /bin/bash -c "cd /root/kelvo-dashmere && $1"
}

failed=()
timed "./test" inside ./test || failed+=("./test")

play_log="$repo/build/fresh-play.log"
play() {
  setsid bash -c 'exec "$@"' _ chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    NODE_EXTRA_CA_CERTS="$ca_inside" \
    /bin/bash -c 'cd /root/kelvo-dashmere && exec ./play' >"$play_log" 2>&1 &
  local pid=$! addr="" i
  for ((i = 0; i < 600; i++)); do
    addr=$(grep -oE 'http://127\.0\.0\.1:[0-9]+/' "$play_log" | head -1 || true)
    [ -n "$addr" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$play_log" >&2; say "./play ended without serving" >&2; return 1; }
    sleep 1
  done
  [ -n "$addr" ] || { cat "$play_log" >&2; kill -- -"$pid"; return 1; }
  say "./play serves at $addr"
  local page ok=0
  page=$(curl -fsS --max-time 20 "$addr") || true
  if grep -q '<title>Kelvo Dashmere</title>' <<<"$page" && grep -q 'id="b-start"' <<<"$page" \
     && curl -fsS --max-time 20 "${addr}js/ui.js" | grep -q 'export\|import'; then
    ok=1
  fi
  kill -TERM -- -"$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  cat "$play_log"
  [ "$ok" = 1 ] || { say "the page at $addr is not the game" >&2; return 1; }
  say "the page at $addr is the game (title, PLAY button, scripts)"
}
timed "./play (serving, page fetched)" play || failed+=("./play")

[ ${#failed[@]} = 0 ] || die "${failed[*]}"
say "all steps passed"
