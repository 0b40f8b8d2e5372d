#!/usr/bin/env bash
# Runs the CTest suite inside a private D-Bus session with an unlocked gnome-keyring, so the
# secure-store tests talk to a real Secret Service without touching the user's own keyring.
set -euo pipefail
build_dir=${1:?build folder}
shift || true

sandbox=$(mktemp -d)
# Removed however the run ends. Temporary files go inside it too, so what a test that CTest
# killed on its time-out could not remove goes with the rest.
trap 'rm -rf "$sandbox"' EXIT
export HOME="$sandbox/home" XDG_DATA_HOME="$sandbox/data" XDG_CONFIG_HOME="$sandbox/config" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/runtime" TMPDIR="$sandbox/tmp"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

# Not exec: the shell stays to run the clean-up above.
status=0
dbus-run-session -- bash -c '
  set -euo pipefail
  eval "$(printf "%s" "test-keyring" | gnome-keyring-daemon --unlock --components=secrets)"
  keyring_pid=${GNOME_KEYRING_PID:-}
  status=0
  ctest --test-dir "$0" --output-on-failure -j "$(nproc)" "$@" || status=$?
  if [ -n "$keyring_pid" ]; then kill "$keyring_pid" 2>/dev/null || true; fi
  exit $status
' "$build_dir" "$@" || status=$?
exit $status
