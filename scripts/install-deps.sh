#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the game need.
# Only packages that are missing are installed; apt-get runs through sudo
# when we are not root. Usage: scripts/install-deps.sh [build|test]
set -euo pipefail

build_pkgs=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  qt6-translations-l10n qt6-qpa-plugins
  fonts-dejavu-core xdg-utils
)
test_pkgs=(
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils xauth
  desktop-file-utils appstream dpkg-dev file
)

pkgs=("${build_pkgs[@]}")
if [[ "${1:-build}" == test ]]; then
  pkgs+=("${test_pkgs[@]}")
fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
