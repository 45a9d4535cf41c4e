#!/usr/bin/env bash
# Installs everything the build, the demo and the tests need on Debian 12.
# Idempotent: installs only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  # The linker the build uses where present (cmake/BuildSpeed.cmake).
  lld
  qt6-base-dev qt6-charts-dev qt6-svg-dev qt6-positioning-dev qt6-base-dev-tools
  qcoro-qt6-dev nlohmann-json3-dev libserialport-dev libphonenumber-dev
  qtkeychain-qt6-dev libsecret-1-0 libglib2.0-dev uuid-dev libcpp-httplib-dev libxi-dev libgl-dev libfontconfig-dev
  xvfb xauth xdotool x11-utils poppler-utils imagemagick gnome-keyring dbus dbus-x11
  # The accessibility bus that the keyboard walk's screen-reader listener
  # needs (scripts/with-atspi.sh).
  at-spi2-core
  fonts-dejavu-core libbenchmark-dev clang libclang-rt-14-dev
  # The suite's check of file-local names reads the sources with it.
  universal-ctags
  # Fonts built into the program (cmake/EmbedFonts.cmake, app/CMakeLists.txt).
  fonts-inter
  # The fake back end draws pictures with zlib; the feed reads WebP pictures.
  zlib1g-dev qt6-image-formats-plugins
  # The PDF health report's fonts (Roboto, and Liberation Sans for Helvetica),
  # built in the same way.
  fonts-roboto-unhinted fonts-liberation2
  # The Authentication emulator's start script asks it whether it is up.
  curl
  # The colour emoji font (built in as well) and the emoji list of the feed's emoji panel.
  fonts-noto-color-emoji unicode-data
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Node.js and npm for the Firebase Authentication emulator. The pinned
# firebase-tools runs on Node 18 (Debian 12's own) and later, and its
# Authentication emulator needs no Java; a machine that brings a newer Node
# keeps it.
node_major() { node -e 'console.log(process.versions.node.split(".")[0])' 2>/dev/null || echo 0; }
if ! command -v npm >/dev/null 2>&1 || [ "$(node_major)" -lt 18 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi

# The emulator itself, at the versions the lock file pins, into
# tools/firebase-emulator/node_modules, with npm's cache beside it (nothing
# global, nothing in the home folder). Optional packages (native helpers of
# other emulators) are left out: their install scripts would try to download
# prebuilt binaries. A copy of the lock file marks what is installed.
EMULATOR_DIR=$(cd "$(dirname "$0")/.." && pwd)/tools/firebase-emulator
if ! cmp -s "$EMULATOR_DIR/package-lock.json" "$EMULATOR_DIR/node_modules/.ulvo-installed-lock.json"; then
  echo "Installing the Firebase Authentication emulator (firebase-tools)"
  (cd "$EMULATOR_DIR" \
   && npm ci --omit=optional --no-audit --no-fund --loglevel=error --cache "$EMULATOR_DIR/.npm-cache" \
   && cp package-lock.json node_modules/.ulvo-installed-lock.json)
fi
