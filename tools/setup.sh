#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
#   tools/setup.sh          everything: the game, its tests, the sanitizer build, the benchmarks
#   tools/setup.sh --game   only what building and running the game needs (tools/run.sh)
set -euo pipefail

# building and running the game (the asset build's packages belong here too)
packages=(
  build-essential cmake pkg-config
  libirrlicht-dev libsdl2-dev libopenal-dev libvorbis-dev libogg-dev zlib1g-dev libpng-dev libjpeg-dev
  libloki-dev libx11-dev libgl-dev libgl1-mesa-dri
  libfreetype-dev libcairo2-dev fonts-dejavu-core
)
# the tests, the clang sanitizer and fuzz build, the benchmarks
test_packages=(
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick
)

case "${1:-}" in
  --game) ;;
  "") packages+=("${test_packages[@]}") ;;
  *) echo "usage: $0 [--game]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=(env)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  # sudo drops the environment: the variable goes on its command line
  as_root=(sudo -n env)
else
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Installing them needs root: run this script as root, or with sudo that asks no password," >&2
  echo "or install them yourself: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
