#!/usr/bin/env bash
# Installs every Debian 12 package the build, the app, the tests and the benchmarks need.
# Idempotent: packages already present are skipped; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qcoro-qt6-dev
  # lupdate and lrelease (the translations), and Python for the tests' pseudo translation.
  qt6-l10n-tools python3
  qtkeychain-qt6-dev libsecret-1-dev libsecp256k1-dev libssl-dev libsqlite3-dev libqrencode-dev
  nlohmann-json3-dev libboost-dev libgtest-dev libgmock-dev libbenchmark-dev
  gnome-keyring dbus dbus-x11 at-spi2-core python3-pyatspi xvfb xauth xdotool zbar-tools imagemagick
  # `make package` and its check: the .deb's library dependencies, the desktop entry's and the
  # AppStream metainfo's validators.
  dpkg-dev desktop-file-utils appstream
  # The sanitizer and fuzzing build: clang, its runtimes (libFuzzer included) and the symbolizer
  # that turns sanitizer reports into file:line, and lld, which links those executables fast.
  clang libclang-rt-14-dev llvm lld
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
