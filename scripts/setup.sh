#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Idempotent and quiet when everything is present.
set -euo pipefail

# What the build links or runs today, plus what the subsystems being
# written now need (HTTP, TLS, WebSocket, protobuf, flatbuffers, zip
# archives, image decoding, the HTTP test peer). A package is added here
# with the first code that needs it.
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libluajit-5.1-dev lua-cjson-dev lua-lpeg-dev lua-socket-dev
  zlib1g-dev nettle-dev rapidjson-dev
  libzip-dev libprotobuf-dev protobuf-compiler libflatbuffers-dev flatbuffers-compiler
  libcurl4-openssl-dev libssl-dev libboost-dev libstb-dev libcpp-httplib-dev curl
  nlohmann-json3-dev libbox2d-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
