#!/usr/bin/env bash
# Installs the Debian packages the console and its tests need; quick when they are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format ccache
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libqt6sql6-sqlite libqt6sql6-psql
  qt6-translations-l10n
  qt6-httpserver-dev qt6-websockets-dev qt6-charts-dev libqt6opengl6-dev  # the charts need OpenGL's CMake files
  pxlib-dev libemf2svg-dev libwmf-dev  # reading an older installation's tables and pictures
  qt6-svg-dev fonts-urw-base35  # drawing converted metafiles; the fonts libwmf needs to start
  libxlsxwriter-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  openssl  # the web server tests make a self-signed certificate
  file  # the package build finds the programs' libraries through it
)
if [ "${1:-}" = "--with-tests" ]; then
  # clang with its runtime libraries (libFuzzer, sanitizers) builds the fuzz targets.
  packages+=(xvfb xauth poppler-utils clang libclang-rt-dev)
  # The web display's browser tests drive headless Chromium.
  packages+=(chromium)
  # The server database tests run against a throw-away PostgreSQL cluster of their own.
  packages+=(postgresql)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
