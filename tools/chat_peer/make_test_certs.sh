#!/usr/bin/env bash
# Makes two test certificate authorities and a loopback server certificate
# signed by each: "trusted" for the tests' trust store, "other" to be refused.
set -euo pipefail
out="$1"
mkdir -p "$out"
cd "$out"
for ca in trusted other; do
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
    -keyout "$ca-ca.key" -out "$ca-ca.pem" -subj "/CN=zq chat peer $ca test authority" 2>/dev/null
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -keyout "$ca-server.key" -out "$ca-server.csr" -subj "/CN=localhost" 2>/dev/null
  printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > "$ca-ext.cnf"
  openssl x509 -req -in "$ca-server.csr" -CA "$ca-ca.pem" -CAkey "$ca-ca.key" -CAcreateserial -days 3650 \
    -extfile "$ca-ext.cnf" -out "$ca-server.pem" 2>/dev/null
done
