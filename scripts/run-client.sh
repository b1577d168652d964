#!/usr/bin/env bash
# Builds the client and runs it on its embedded default content, with the
# local servers it talks to; `scripts/run-client.sh --help` says it all.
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
# and the updated scripts; then a short second run on the same folder
# (ZQ_SECOND_RUN=0: none) finds it current. Every run gets a fresh persistent
# folder unless --persistent names one.
# Without --seconds or --frames the run ends after 20 s (ZQ_RUN_SECONDS).
# The client itself writes the brief console (the runner's, the chain's, the
# loading screen's, the board's, the chat window's and the scripts' lines and
# every warning and error; ZQ_CONSOLE=full: every line) and the whole log of
# each run into the folder named on the last line, also after a failure.
# SIGINT, SIGTERM and SIGHUP go to the client, which stops cleanly; the
# servers stop after it. The client and the servers also end when this script
# is killed outright (they watch it: ZQ_PARENT_PID).
# The peers, the chain's tree and the package come from the build folder
# ZQ_BUILD_DIR (default build), so that a test of another build uses its own.
set -euo pipefail
caller_dir=$PWD

usage() {
  cat <<'EOF'
usage: scripts/run-client.sh [client options]

Builds the client (build/, or ZQ_BUILD_DIR), starts the local game server, chat
service and content server (CDN) on loopback, runs the client against them and
stops them again. From a fresh persistent folder the client walks the start-up
chain, then a short second run on the same folder finds its content current.

The console shows the client's, the start-up chain's and the loading screen's
lines, the scripts' own lines (print), the servers' lines and every warning and
error; the whole log of each run is kept in the folder named on the last line.
Ctrl-C (or SIGTERM) stops the client cleanly, then the servers.

The client's options below pass through as they stand; the run command adds
--console brief, a --log-file in its log folder, a fresh --persistent folder
(removed afterwards) and --seconds 20, unless you give your own. Relative
--package and --persistent folders are taken from where you call it.

  --preview                the preview client against the desktop preview tool
                           instead (scripts/run-preview.sh)
  --dev-scene NAME         the preview client alone in a developers' test scene
                           (scene_traverse, quality_test, overlays), no servers;
                           its GUI passes show as "gui: ..." lines; --press LABEL
                           and --input FILE pass through to it

Environment:
  ZQ_CONSOLE=full          show every line of the log on the console
  ZQ_RUN_SECONDS=S         length of a run without --seconds or --frames (20)
  ZQ_SECOND_RUN=0          no second run;  ZQ_SECOND_RUN_SECONDS=S its length (6)
  ZQ_NO_CDN=1              no local CDN: the client runs on the package as it is
  ZQ_LOG_DIR=DIR           keep the logs there instead of a new folder
  ZQ_BUILD_DIR=DIR         the build folder to build and take the programs from
  ZQ_CLIENT=PATH           run this client binary (nothing is built)
  ZQ_GAME_SERVER=HOST:PORT, ZQ_CHAT_SERVER=ws://HOST:PORT/
                           use these servers instead of starting local ones
EOF
}

# The client's options all take a value, except --help; the script looks at
# the few it has to know about and passes every argument on as it stands.
args=()
own_package= own_persistent= own_log_file= run_length= help= preview= dev_scene=
while [ $# -gt 0 ]; do
  case $1 in
    -h|--help) help=1; args+=("$1"); shift; continue ;;
    --preview) preview=1; args+=("$1"); shift; continue ;;
    --dev-scene)
      [ $# -gt 1 ] || { echo "run-client: --dev-scene needs a scene's name" >&2; exit 2; }
      dev_scene=$2; shift 2; continue ;;
  esac
  opt=$1
  args+=("$opt")
  shift
  case $opt in
    --*) ;;
    *) continue ;;
  esac
  [ $# -gt 0 ] || break
  case $1 in
    -h|--help|--preview|--*) continue ;; # the option lacks its value: the client says so
  esac
  value=$1
  shift
  case $opt in
    --package|--persistent)
      [ "$opt" = --package ] && own_package=1 || own_persistent=1
      case $value in
        /*|"") ;;
        *) value=$caller_dir/$value ;;
      esac
      ;;
    --seconds|--frames) run_length=1 ;;
    --log-file) own_log_file=1 ;;
  esac
  args+=("$value")
done

cd "$(dirname "$0")/.."
build=${ZQ_BUILD_DIR:-build}
client=${ZQ_CLIENT:-}

if [ -n "$help" ]; then
  usage
  echo
  if [ -z "$client" ] && [ -x "$build/app/zq_client" ]; then client=$build/app/zq_client; fi
  if [ -n "$client" ]; then
    echo "The client's options ($client --help):"
    "$client" --help
  else
    echo "The client's options: $build/app/zq_client --help, once it is built."
  fi
  exit 0
fi

# --preview: the preview client against the desktop preview tool instead,
# with the caller's folders settled above and the run's length
# (scripts/run-preview.sh).
if [ -n "$preview" ]; then
  [ -n "$run_length" ] || args=(--seconds "${ZQ_RUN_SECONDS:-20}" "${args[@]}")
  exec bash scripts/run-preview.sh "${args[@]}"
fi

# --dev-scene: the preview client alone in a test scene, on a fresh
# persistent folder unless one is given.
if [ -n "$dev_scene" ]; then
  [ -n "$run_length" ] || args=(--seconds "${ZQ_RUN_SECONDS:-20}" "${args[@]}")
  preview_client=${ZQ_PREVIEW:-}
  if [ -z "$preview_client" ]; then
    cmake -S . -B "$build" -G Ninja >/dev/null
    cmake --build "$build" -j "$(nproc)" --target zq_preview zq_preview_package
    preview_client=$build/app/zq_preview
  fi
  dev_persistent=
  if [ -z "$own_persistent" ]; then
    dev_persistent=$(mktemp -d "${TMPDIR:-/tmp}/zq-dev-scene.XXXXXX")
    trap 'rm -rf "$dev_persistent"' EXIT
    args=(--persistent "$dev_persistent" "${args[@]}")
  fi
  status=0
  "$preview_client" --scene "$dev_scene" "${args[@]}" || status=$?
  exit $status
fi

if [ -z "$client" ]; then
  bash scripts/setup.sh
  cmake -S . -B "$build" -G Ninja >/dev/null
  cmake --build "$build" -j "$(nproc)" --target zq_client zq_gameserver_peer zq_chat_peer_main zq_serve_content zq_chain_content
  client=$build/app/zq_client
fi

work=$(mktemp -d)
log_dir=${ZQ_LOG_DIR:-$(mktemp -d -t zq-run-XXXXXX)}
mkdir -p "$log_dir"
peer_pids=()
client_pid=
stop_signal=

# The peers and the client run in sessions of their own, so that a Ctrl-C at
# the terminal reaches this script only, which hands it on once.
start() { # command... (in the background; its pid in $!)
  ZQ_PARENT_PID=$$ setsid "$@" &
}

on_signal() {
  stop_signal=$1
  if [ -n "$client_pid" ]; then kill -s "$1" "$client_pid" 2>/dev/null || true; fi
}
trap 'on_signal INT' INT
trap 'on_signal TERM' TERM
trap 'on_signal TERM' HUP

# A trapped signal ends `wait` early; the client is waited for until it ends.
wait_for() { # pid
  while kill -0 "$1" 2>/dev/null; do wait "$1" || true; done
  wait "$1"
}

finish() {
  local status=$?
  trap - INT TERM HUP
  for p in ${peer_pids[@]+"${peer_pids[@]}"}; do kill -TERM "$p" 2>/dev/null || true; done
  for p in ${peer_pids[@]+"${peer_pids[@]}"}; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
  echo "run-client: the client's whole log is in $log_dir"
  exit "$status"
}
trap finish EXIT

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
  start "$chat_peer" --service --port-file "$work/chat.port" >/dev/null
  peer_pids+=($!)
  # Assigned before the export, so that a peer that did not start stops the script.
  port=$(port_of "$work/chat.port" "${peer_pids[-1]}")
  export ZQ_CHAT_SERVER="ws://127.0.0.1:$port/"
fi

peer=$build/tools/gameserver/zq_gameserver
if [ -z "${ZQ_GAME_SERVER:-}" ] && [ -x "$peer" ]; then
  start "$peer" --port 0 --port-file "$work/game.port" --heartbeat 3000
  peer_pids+=($!)
  port=$(port_of "$work/game.port" "${peer_pids[-1]}")
  export ZQ_GAME_SERVER="127.0.0.1:$port"
fi

# What the script itself puts on the client's command line comes first, so
# that the caller's own options (after it) win.
base=(--console "${ZQ_CONSOLE:-brief}")
# Without --persistent every run starts from a fresh folder, as on a new device.
[ -n "$own_persistent" ] || base+=(--persistent "$work/persistent")
# The demo run ends by itself unless the caller says how long to run.
[ -n "$run_length" ] || base+=(--seconds "${ZQ_RUN_SECONDS:-20}")

cdn=$build/tools/content_server/zq_serve_content
chain=$build/chain_content
if [ -z "$own_package" ] && [ -z "${ZQ_NO_CDN:-}" ] && [ -x "$cdn" ] && [ -f "$chain/manifest.txt" ] \
   && [ -d "$build/package" ]; then
  cp -r "$chain" "$work/cdn"
  start "$cdn" --root "$work/cdn" --port 0 --port-file "$work/cdn.port" --threads 4 >/dev/null
  peer_pids+=($!)
  port=$(port_of "$work/cdn.port" "${peer_pids[-1]}")
  address="http://127.0.0.1:$port"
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
  base+=(--package "$work/package")
  chain_on=1
fi

run_client() { # log file, extra arguments...
  local log=$1; shift
  local log_args=()
  [ -n "$own_log_file" ] || log_args=(--log-file "$log")
  start "$client" "${base[@]}" "${log_args[@]}" ${args[@]+"${args[@]}"} "$@"
  client_pid=$!
  local status=0
  wait_for "$client_pid" || status=$?
  client_pid=
  return "$status"
}

[ -z "$stop_signal" ] || exit 130
run_client "$log_dir/client.log"
# A second start on the same folder finds everything current (ZQ_SECOND_RUN=0 leaves it out).
if [ -n "${chain_on:-}" ] && [ "${ZQ_SECOND_RUN:-1}" != 0 ] && [ -z "$stop_signal" ]; then
  echo "run-client: second run on the same persistent folder"
  run_client "$log_dir/client-second.log" --seconds "${ZQ_SECOND_RUN_SECONDS:-6}"
fi
