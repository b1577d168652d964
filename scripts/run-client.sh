#!/usr/bin/env bash
# Builds the client and runs it on its embedded default content, with the
# loopback game server (tools/gameserver) started beside it so that the demo
# scripts connect, log in and show the round trip. A game server named in
# ZQ_GAME_SERVER=host:port is used instead of starting one.
# Extra arguments go to the client (see `zq_client --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target zq_client zq_gameserver_peer
if [[ -z "${ZQ_GAME_SERVER:-}" ]]; then
  portfile="$(mktemp)"
  build/tools/gameserver/zq_gameserver --port 0 --port-file "$portfile" --heartbeat 3000 &
  server=$!
  trap 'kill "$server" 2>/dev/null; rm -f "$portfile"' EXIT
  for _ in $(seq 100); do [[ -s "$portfile" ]] && break; sleep 0.05; done
  export ZQ_GAME_SERVER="127.0.0.1:$(cat "$portfile")"
fi
build/app/zq_client "$@"
