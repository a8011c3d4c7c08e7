#!/usr/bin/env bash
# Trusts a CA in a Wine prefix as an administrator of a workstation would (certutil -addstore Root):
# the certificate goes into the machine's "Root" store, where schannel, and svn.exe for an issuer
# its own configuration does not name, find it. Nothing else of the programs changes.
#
# Usage: scripts/windows/trust-ca.sh PREFIX CA.pem
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wine_env "$(realpath "$1")"
der=$(mktemp)
trap 'rm -f "$der"' EXIT
openssl x509 -in "$2" -outform DER -out "$der"
thumb=$(openssl x509 -in "$der" -inform DER -noout -fingerprint -sha1 | sed 's/.*=//; s/://g')
# A DWORD in the registry blob's byte order.
le32() { printf '%08x' "$1" | sed 's/\(..\)\(..\)\(..\)\(..\)/\4\3\2\1/'; }
# The store's serialized form: the SHA-1 hash property (3), then the certificate itself (32).
blob=03000000$(le32 1)$(le32 20)${thumb,,}20000000$(le32 1)$(le32 "$(stat -c %s "$der")")
blob+=$(od -An -v -tx1 "$der" | tr -d ' \n')
wine reg add \
    "HKLM\\Software\\Microsoft\\SystemCertificates\\ROOT\\Certificates\\$thumb" \
    /v Blob /t REG_BINARY /d "$blob" /f >/dev/null
