#!/usr/bin/env bash
# Builds the client and runs it on its embedded default content.
# Extra arguments go to the client (see `zq_client --help`); relative
# --package and --persistent folders are taken from where this is called.
# ZQ_CLIENT=path runs that client binary instead of building one.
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
  cmake --build build -j "$(nproc)" --target zq_client
  client=build/app/zq_client
fi
exec "$client" ${args[@]+"${args[@]}"}
