#!/usr/bin/env bash
# Builds the client and runs it on its embedded default content.
# Extra arguments go to the client (see `zq_client --help`); relative
# --package and --persistent folders are taken from where this is called.
# ZQ_CLIENT=path runs that client binary instead of building one.
# The loopback game server (tools/gameserver) is started beside the client so
# that the demo scripts connect, log in and show the round trip; a server
# named in ZQ_GAME_SERVER=host:port is used instead. The chat service peer
# (tools/chat_peer --service) is started the same way for the chat demo,
# unless ZQ_CHAT_SERVER=ws://host:port/ names one.
set -euo pipefail
caller_dir=$PWD
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --package|--persistent)
      args+=("$1")
      if [ $# -gt 1 ]; then
        shift
        case $1 in
          /*|"") args+=("$1") ;;
          *) args+=("$caller_dir/$1") ;;
        esac
      fi
      ;;
    *) args+=("$1") ;;
  esac
  shift
done

cd "$(dirname "$0")/.."
client=${ZQ_CLIENT:-}
if [ -z "$client" ]; then
  bash scripts/setup.sh
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build -j "$(nproc)" --target zq_client zq_gameserver_peer zq_chat_peer_main
  client=build/app/zq_client
fi
chat_peer=build/tools/chat_peer/zq_chat_peer
pids=()
cleanup() {
  for p in ${pids[@]+"${pids[@]}"}; do kill "$p" 2>/dev/null || true; done
  rm -f "${chat_portfile:-}" "${portfile:-}"
}
trap cleanup EXIT
if [ -z "${ZQ_CHAT_SERVER:-}" ] && [ -x "$chat_peer" ]; then
  chat_portfile=$(mktemp)
  "$chat_peer" --service --port-file "$chat_portfile" >/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$chat_portfile" ] && break; sleep 0.05; done
  export ZQ_CHAT_SERVER="ws://127.0.0.1:$(cat "$chat_portfile")/"
fi
peer=build/tools/gameserver/zq_gameserver
if [ -z "${ZQ_GAME_SERVER:-}" ] && [ -x "$peer" ]; then
  portfile=$(mktemp)
  "$peer" --port 0 --port-file "$portfile" --heartbeat 3000 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$portfile" ] && break; sleep 0.05; done
  export ZQ_GAME_SERVER="127.0.0.1:$(cat "$portfile")"
  "$client" ${args[@]+"${args[@]}"}
  exit
fi
"$client" ${args[@]+"${args[@]}"}
