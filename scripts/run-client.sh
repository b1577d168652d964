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
# Unless --package is given (or ZQ_NO_CDN=1), the local CDN (tools/content_server)
# serves the start-up chain's tree (build/chain_content) on loopback, and the
# client runs on a copy of the package that holds the start-up file naming it,
# so that the chain's stages and events show as "start-up: ..." lines: first-run
# extraction, the catalog update, the Lua and table archives, the bundle groups
# and the updated scripts; a fresh persistent folder unless --persistent names
# one, and a short second run on it (ZQ_SECOND_RUN=0: none) that finds it current.
# Without --seconds or --frames the run ends after 20 s (ZQ_RUN_SECONDS).
# The console shows the runner's, the chain's, the loading screen's, the board's, the chat window's, the demo
# scripts' and the peers' lines and every warning and error; the whole log of
# each run goes to a file named at the end (ZQ_CONSOLE=full shows it all).
# The peers, the chain's tree and the package come from the build folder
# ZQ_BUILD_DIR (default build), so that a test of another build uses its own.
set -euo pipefail
caller_dir=$PWD
args=()
own_package=
while [ $# -gt 0 ]; do
  case $1 in
    --package|--persistent)
      [ "$1" = --package ] && own_package=1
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

# The demo run ends by itself unless the caller says how long to run.
case " ${args[*]-} " in
  *" --seconds "*|*" --frames "*) ;;
  *) args=(--seconds "${ZQ_RUN_SECONDS:-20}" ${args[@]+"${args[@]}"}) ;;
esac
# --preview: the preview client against the desktop preview tool instead,
# with the folders and the run time settled above (scripts/run-preview.sh).
case " ${args[*]} " in
  *" --preview "*) exec bash "$(dirname "$0")/run-preview.sh" "${args[@]}" ;;
esac

cd "$(dirname "$0")/.."
build=${ZQ_BUILD_DIR:-build}
client=${ZQ_CLIENT:-}
if [ -z "$client" ]; then
  bash scripts/setup.sh
  cmake -S . -B "$build" -G Ninja >/dev/null
  cmake --build "$build" -j "$(nproc)" --target zq_client zq_gameserver_peer zq_chat_peer_main zq_serve_content zq_chain_content
  client=$build/app/zq_client
fi
work=$(mktemp -d)
pids=()
cleanup() {
  for p in ${pids[@]+"${pids[@]}"}; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits for a peer's port file; the peer's pid is $2.
port_of() {
  for _ in $(seq 100); do
    [ -s "$1" ] && { cat "$1"; return 0; }
    kill -0 "$2" 2>/dev/null || break
    sleep 0.05
  done
  echo "run-client: the peer behind $1 did not start" >&2
  return 1
}

chat_peer=$build/tools/chat_peer/zq_chat_peer
if [ -z "${ZQ_CHAT_SERVER:-}" ] && [ -x "$chat_peer" ]; then
  "$chat_peer" --service --port-file "$work/chat.port" >/dev/null &
  pids+=($!)
  export ZQ_CHAT_SERVER="ws://127.0.0.1:$(port_of "$work/chat.port" "${pids[-1]}")/"
fi

peer=$build/tools/gameserver/zq_gameserver
if [ -z "${ZQ_GAME_SERVER:-}" ] && [ -x "$peer" ]; then
  "$peer" --port 0 --port-file "$work/game.port" --heartbeat 3000 &
  pids+=($!)
  export ZQ_GAME_SERVER="127.0.0.1:$(port_of "$work/game.port" "${pids[-1]}")"
fi

cdn=$build/tools/content_server/zq_serve_content
chain=$build/chain_content
if [ -z "$own_package" ] && [ -z "${ZQ_NO_CDN:-}" ] && [ -x "$cdn" ] && [ -f "$chain/manifest.txt" ] \
   && [ -d "$build/package" ]; then
  cp -r "$chain" "$work/cdn"
  "$cdn" --root "$work/cdn" --port 0 --port-file "$work/cdn.port" --threads 4 >/dev/null &
  pids+=($!)
  address="http://127.0.0.1:$(port_of "$work/cdn.port" "${pids[-1]}")"
  # The tree names its server as @CDN@; files are served from disk, so they can be filled in now.
  grep -rlF --null '@CDN@' "$work/cdn" | xargs -0 -r sed -i "s#@CDN@#$address#g"
  cp -r "$build/package" "$work/package"
  cp "$work/cdn/package/IniDomestic.txt" "$work/package/"
  mkdir -p "$work/package/Resources" "$work/package/Settings"
  cp "$work/cdn/package/Resources/LoadingText.json" "$work/package/Resources/"
  # The loopback CDN speaks plain http, which a release build refuses.
  echo '{"allowHttpContent": true}' > "$work/package/Settings/update_settings.json"
  # First-run extraction copies the packaged catalog and its hash, named by the app version.
  version=$(sed -n 's/.*"appVersion": *"\([^"]*\)".*/\1/p' "$work/package/IniDomestic.txt")
  mkdir -p "$work/package/aa"
  cp "$build/package/Content/catalog.json" "$work/package/aa/"
  cp "$build/package/Content/catalog.hash" "$work/package/catalog_$version.hash"
  echo "run-client: local CDN $address/cdn/ for the start-up chain"
  args=(--package "$work/package" ${args[@]+"${args[@]}"})
  # Without --persistent the chain starts from a fresh folder, as on a new device.
  case " ${args[*]} " in
    *" --persistent "*) ;;
    *) args+=(--persistent "$work/persistent") ;;
  esac
  chain_on=1
fi
log_dir=${ZQ_LOG_DIR:-$(mktemp -d -t zq-run-XXXXXX)}
mkdir -p "$log_dir"
# One line in, one line out as they come; a fold notice follows only a line that was shown.
brief() {
  awk -v full="${ZQ_CONSOLE:-brief}" '
    full == "full" { print; fflush(); next }
    /^\[[a-z]+\] \.\.\. repeated / { if (shown) { print; fflush() } next }
    {
      shown = 0
      if ($0 ~ /SDKAdapter Call Success|start-up: 11(68|69|70) /) next
      if ($0 ~ /^(run-client|zq_[a-z_]+):/ ||
          $0 ~ /^\[[a-z]+\] (zq_client|start-up|loading screen|chat window|announcement|Main\.lua|MGameMgr|Lua handler|gfx|media|[A-Za-z]*Demo):/ ||
          $0 ~ /^\[[a-z]+\] \[demo\] / ||
          $0 ~ /^\[(warning|error)\]/) { shown = 1; print; fflush() }
    }'
}
run_client() { # log file, extra arguments...
  local log=$1; shift
  "$client" ${args[@]+"${args[@]}"} "$@" 2>&1 | tee "$log" | brief
}
run_client "$log_dir/client.log"
# A second start on the same folder finds everything current (ZQ_SECOND_RUN=0 leaves it out).
if [ -n "${chain_on:-}" ] && [ "${ZQ_SECOND_RUN:-1}" != 0 ]; then
  echo "run-client: second run on the same persistent folder"
  run_client "$log_dir/client-second.log" --seconds "${ZQ_SECOND_RUN_SECONDS:-6}"
fi
echo "run-client: the client's whole log is in $log_dir"
