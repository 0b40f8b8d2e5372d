#!/usr/bin/env bash
# Starts the wallet. When the built-in nodes are loopback addresses and nothing answers on the
# first of them, the local chain is started on all of them first, and stopped when the wallet
# exits; a chain that was already running is left alone. Builds with real node hosts never start
# a local chain.
set -euo pipefail
build_dir=${1:?build folder}
nodes=${2:-}
port=8000

IFS=';' read -r -a hosts <<<"$nodes"
first=${hosts[0]:-}

answers() { (exec 3<>"/dev/tcp/$1/$port") 2>/dev/null; }

localnet_pid=""
stop_localnet() {
  if [ -n "$localnet_pid" ]; then
    kill "$localnet_pid" 2>/dev/null || true
    wait "$localnet_pid" 2>/dev/null || true
  fi
}
trap stop_localnet EXIT

if [[ "$first" == 127.* ]] && ! answers "$first"; then
  args=()
  for host in "${hosts[@]}"; do
    [[ "$host" == 127.* ]] && args+=(--listen "$host:$port")
  done
  "$build_dir/lirma-localnet" "${args[@]}" &
  localnet_pid=$!
  for _ in $(seq 100); do
    answers "$first" && break
    if ! kill -0 "$localnet_pid" 2>/dev/null; then
      wait "$localnet_pid" || true
      localnet_pid=""
      echo "The local chain did not start (see its message above); the wallet starts without it." >&2
      break
    fi
    sleep 0.1
  done
  [ -n "$localnet_pid" ] && echo "The local chain stops when the wallet exits ('make localnet' runs it alone)."
fi

"$build_dir/lirma-wallet"
