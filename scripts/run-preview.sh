#!/usr/bin/env bash
# The preview client against the desktop preview tool, both on loopback
# (scripts/run-client.sh --preview comes here). The tool packs
# content/PreviewTool/ (versions 1 and 2; Hello.lua differs) and serves it,
# and sends the client a few commands: a Lua snippet, "update 2", and the
# commands the client must refuse (wrong token, no token, oversized,
# malformed). The client starts from a fresh persistent folder unless
# --persistent names one; its loading screen asks for the packaged version
# (1) by itself. Extra arguments go to zq_preview (see zq_preview --help);
# run it through run-client.sh, which settles the caller's folders.
# The console shows the screen, the tool's requests and commands, the
# update's events and the scripts' lines; the whole logs go to the folder
# named at the end (ZQ_CONSOLE=full shows everything). Without --seconds or
# --frames the run ends after 20 s (ZQ_RUN_SECONDS). ZQ_PREVIEW and
# ZQ_PREVIEW_TOOL name binaries to use instead of building them;
# ZQ_BUILD_DIR the build folder (default build).
set -euo pipefail
# run-client.sh has made the caller's relative folders absolute and added the run time.
args=()
for a in "$@"; do [ "$a" = --preview ] || args+=("$a"); done

cd "$(dirname "$0")/.."
build=${ZQ_BUILD_DIR:-build}
client=${ZQ_PREVIEW:-}
tool=${ZQ_PREVIEW_TOOL:-}
if [ -z "$client" ] || [ -z "$tool" ]; then
  bash scripts/setup.sh
  cmake -S . -B "$build" -G Ninja >/dev/null
  cmake --build "$build" -j "$(nproc)" --target zq_preview zq_preview_tool zq_preview_package
  client=${client:-$build/app/zq_preview}
  tool=${tool:-$build/tools/preview_tool/zq_preview_tool}
fi
work=$(mktemp -d)
tool_pid=
echo_pid=
cleanup() {
  for p in $tool_pid $echo_pid; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
log_dir=${ZQ_LOG_DIR:-$(mktemp -d -t zq-preview-XXXXXX)}
mkdir -p "$log_dir"

# What the tool does once the client listens: each step after the client's
# requests show the one before has come through.
cat > "$work/script.txt" <<'SCRIPT'
wait-client
wait-request /1/b.bundle
wait 1
lua return 5
update 2
wait-request /2/a1.bundle
wait 1
lua return "snippets run in the preview's Lua state"
wrong-token update 1
no-token lua return 7
oversized
malformed
SCRIPT
"$tool" --content content/PreviewTool --out "$work/served" --port 0 --port-file "$work/tool.port" \
  --client-port-file "$work/client.port" --script "$work/script.txt" > "$log_dir/tool.log" 2>&1 &
tool_pid=$!
for _ in $(seq 200); do [ -s "$work/tool.port" ] && break; sleep 0.05; done
[ -s "$work/tool.port" ] || { echo "run-client: the preview tool did not start"; cat "$log_dir/tool.log"; exit 1; }
port=$(cat "$work/tool.port")
# The token the tool printed pairs the client with it.
token=$(sed -n 's/^zq_preview_tool: pairing token //p' "$log_dir/tool.log")
echo "run-client: the desktop preview tool serves http://127.0.0.1:$port/ (content/PreviewTool, versions 1 and 2)"
case " ${args[*]} " in
  *" --persistent "*) ;;
  *) args+=(--persistent "$work/persistent") ;;
esac
# The tool's requests and commands on the console as they come (the token,
# the packing and the address, told above, only in its log).
tail -n +1 -f "$log_dir/tool.log" > >(grep --line-buffered -v -e "pairing token" -e "^zq_preview_tool: packed " -e "^zq_preview_tool: serving ") &
echo_pid=$!
brief() {
  awk -v full="${ZQ_CONSOLE:-brief}" '
    full == "full" { print; fflush(); next }
    /^\[[a-z]+\] \.\.\. repeated / { if (shown) { print; fflush() } next }
    {
      shown = 0
      # The screen shows the hints, the bar and the download: its lines say it once.
      if ($0 ~ /SDKAdapter Call Success|start-up: 11(50|54|56|64|68|69|70|73) /) next
      # One screen line a hint, its last (a hint that only counts on is the
      # same hint); it comes out when anything else does.
      if ($0 ~ /^\[[a-z]+\] preview screen: hint /) {
        h = $0; sub(/ bar .*/, "", h); gsub(/[0-9]+/, "#", h)
        if (h != last_hint) flush_screen()
        pending = $0; last_hint = h
        next
      }
      if ($0 ~ /^(run-client|zq_[a-z_]+):/ ||
          $0 ~ /^\[[a-z]+\] (zq_preview|start-up|preview screen|PrefabSys[A-Za-z]*|Hello\.lua|ZqPrefabSys[A-Za-z]*):/ ||
          $0 ~ /^\[(warning|error)\]/) { flush_screen(); shown = 1; print; fflush() }
    }
    function flush_screen() { if (pending != "") { print pending; fflush(); pending = "" } }
    END { flush_screen() }'
}
"$client" --tool-port "$port" --pairing-token "$token" --listen 127.0.0.1:0 --listen-port-file "$work/client.port" \
  --status-every 0 ${args[@]+"${args[@]}"} 2>&1 | tee "$log_dir/preview.log" | brief
echo "run-client: the preview client's and the tool's whole logs are in $log_dir"
