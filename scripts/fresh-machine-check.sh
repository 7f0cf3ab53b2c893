#!/usr/bin/env bash
# Runs the README's test command as it would run on a new user's machine: in
# a throw-away Debian 12 root made with debootstrap (nothing installed but the
# minimal system), from a clean clone of the committed HEAD, twice in a row.
# Needs root on a Debian machine that reaches Debian's package archive; the
# archive is the one this machine's apt uses, or $VANTREL_MIRROR.
# Usage: scripts/fresh-machine-check.sh [FOLDER]   (default: a new folder in /var/tmp)
# The folder is removed afterwards unless VANTREL_KEEP_ROOT=1.
set -euo pipefail
source_root="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "Run as root: debootstrap and chroot need it." >&2; exit 2; }

work="${1:-$(mktemp -d /var/tmp/vantrel-fresh.XXXXXX)}"
system="$work/root"
mkdir -p "$system"

mirror="${VANTREL_MIRROR:-}"
if [ -z "$mirror" ]; then
  mirror="$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -v security | head -n 1 || true)"
fi
if [ -z "$mirror" ]; then
  mirror="$(awk '$1 == "deb" && $0 !~ /security/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)"
fi
[ -n "$mirror" ] || { echo "No Debian archive found in the apt sources; set VANTREL_MIRROR." >&2; exit 2; }

if ! command -v debootstrap >/dev/null; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
fi

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if [ "${VANTREL_KEEP_ROOT:-0}" != 1 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT

echo "== A minimal Debian 12 in $system"
debootstrap --variant=minbase bookworm "$system" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log"; exit 1; }
# The same archives as this machine's apt (updates and security included).
if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
  cp /etc/apt/sources.list.d/*.sources "$system/etc/apt/sources.list.d/"
  : >"$system/etc/apt/sources.list"
fi
[ -f /etc/apt/sources.list ] && [ -s /etc/apt/sources.list ] && cp /etc/apt/sources.list "$system/etc/apt/"
cp /etc/resolv.conf "$system/etc/resolv.conf" 2>/dev/null || true

echo "== A clean clone of $(git -C "$source_root" rev-parse --short HEAD)"
mkdir -p "$system/work"
git clone --quiet --no-local "$source_root" "$system/work/vantrel"

# The root is a mount point of its own, as on a real machine (the tests make
# their mounts private from /).
mount --bind "$system" "$system" && mounted+=("$system")
for fs in proc sys dev dev/pts dev/shm; do mkdir -p "$system/$fs"; done
mount -t proc proc "$system/proc" && mounted+=("$system/proc")
mount -t sysfs sys "$system/sys" && mounted+=("$system/sys")
mount --bind /dev "$system/dev" && mounted+=("$system/dev")
mount -t devpts devpts "$system/dev/pts" && mounted+=("$system/dev/pts")
mount -t tmpfs shm "$system/dev/shm" && mounted+=("$system/dev/shm")

for run in 1 2; do
  echo "== Test command, run $run"
  chroot "$system" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 CI=true bash -c 'cd /work/vantrel && bash .ci/run </dev/null'
done
echo "== The test command passed twice on a fresh Debian 12 root"
