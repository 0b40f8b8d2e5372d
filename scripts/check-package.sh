#!/usr/bin/env bash
# Checks what a user installs: the desktop entry and the AppStream metainfo pass their
# validators, and the .deb that `make package` left in the build folder unpacks into a scratch
# root with every file the desktop looks up, and its program answers --version.
set -euo pipefail
build_dir=${1:?build folder}
app_id=io.lirma.Wallet

desktop-file-validate packaging/$app_id.desktop
appstreamcli validate --no-net "$build_dir/packaging/$app_id.metainfo.xml"

deb=$(ls -t "$build_dir"/lirma-wallet_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/lirma-wallet usr/share/applications/$app_id.desktop \
            usr/share/metainfo/$app_id.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/$app_id.svg \
            usr/share/icons/hicolor/48x48/apps/$app_id.png \
            usr/share/icons/hicolor/256x256/apps/$app_id.png \
            usr/share/doc/lirma-wallet/copyright; do
  [ -e "$root/$file" ] || { echo "missing from $deb: $file" >&2; exit 1; }
done
echo "$(basename "$deb") depends on: $(dpkg-deb -f "$deb" Depends)"

# The version needs no display and no credential store.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/lirma-wallet" --version)
expected=$(sed -n 's/^project(LirmaWallet VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
case "$version" in
  *" $expected") echo "installed program: $version" ;;
  *) echo "installed program says '$version', expected version $expected" >&2; exit 1 ;;
esac
