#!/usr/bin/env bash
# Builds the client and runs it on its embedded default content.
# Extra arguments go to the client (see `zq_client --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target zq_client
exec build/app/zq_client "$@"
