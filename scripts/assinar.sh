#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Signs Windows programs in place with Authenticode (Debian's osslsigncode).
#
#   scripts/assinar.sh FILE.exe...
#
# The certificate comes from the environment, never from the source tree:
#   QUESTIONARIO_CERTIFICADO        a PKCS#12 file (.pfx or .p12) holding the
#                                   publisher's certificate and private key
#   QUESTIONARIO_CERTIFICADO_SENHA  its password (handed to osslsigncode
#                                   through a file descriptor, never on a
#                                   command line other users could read)
#   QUESTIONARIO_CARIMBO            optional: the address of an RFC 3161
#                                   time-stamping server, so that signatures
#                                   outlive the certificate
set -euo pipefail
: "${QUESTIONARIO_CERTIFICADO:?QUESTIONARIO_CERTIFICADO names no certificate}"
[ -r "$QUESTIONARIO_CERTIFICADO" ] || {
  echo "assinar.sh: cannot read the certificate $QUESTIONARIO_CERTIFICADO" >&2; exit 1; }
for file in "$@"; do
  signed="$file.assinado"
  args=(sign -pkcs12 "$QUESTIONARIO_CERTIFICADO" -h sha256 -n "Questionário" -in "$file"
        -out "$signed")
  [ -n "${QUESTIONARIO_CARIMBO:-}" ] && args+=(-ts "$QUESTIONARIO_CARIMBO")
  rm -f "$signed"
  if ! osslsigncode "${args[@]}" -readpass <(printf '%s' "${QUESTIONARIO_CERTIFICADO_SENHA:-}") \
       >"$signed.log" 2>&1; then
    echo "assinar.sh: $file could not be signed:" >&2
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    exit 1
  fi
  rm -f "$signed.log"
  mv -f "$signed" "$file"
done
