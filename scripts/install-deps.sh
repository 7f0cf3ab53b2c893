#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Vantrel needs,
# skipping apt entirely when they are all present already.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev libgl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)
if [ "${1:-}" = "--test" ]; then
  packages+=(clang libclang-rt-14-dev openbox x11-utils poppler-utils bindfs)
fi
if [ "${1:-}" = "--package" ]; then
  packages+=(dpkg-dev fakeroot file binutils lintian desktop-file-utils appstream librsvg2-bin xdotool)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
