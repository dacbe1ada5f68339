#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing for a purpose:
#   game  - what building and running the game needs (scripts/run.sh)
#   test  - that, and what building and running every test needs
#   windows - that, and the MinGW-w64 cross compiler, Wine and NSIS for the
#           Windows build (scripts/test-windows.sh)
# apt-get runs through sudo when we are not root.
set -euo pipefail

game_pkgs=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  qt6-translations-l10n qt6-qpa-plugins
  fonts-dejavu-core xdg-utils
)
test_pkgs=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev qt6-base-private-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils xauth
  dbus dbus-daemon at-spi2-core libglib2.0-bin python3-pyatspi orca speech-dispatcher procps
  desktop-file-utils appstream dpkg-dev file
)

windows_pkgs=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 nsis icoutils ninja-build xz-utils unzip xclip
)

case "${1:-game}" in
  game) pkgs=("${game_pkgs[@]}") ;;
  test) pkgs=("${game_pkgs[@]}" "${test_pkgs[@]}") ;;
  windows) pkgs=("${game_pkgs[@]}" "${test_pkgs[@]}" "${windows_pkgs[@]}") ;;
  *) echo "usage: $0 [game|test|windows]" >&2; exit 2 ;;
esac

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# sudo resets the environment, so the front end goes through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo "${as_root[@]}"); fi
echo "Installing: ${missing[*]}" >&2
# apt's chatter goes to a log that is shown only when something fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${as_root[@]}" apt-get update -qq &&
       "${as_root[@]}" apt-get install -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends \
         "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "Installing the packages failed." >&2
  exit 1
fi
