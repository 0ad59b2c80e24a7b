#!/usr/bin/env bash
# Builds the programs and starts one of them on its sample bank.
# Usage: scripts/run.sh [kestrova|orlisk]   (kestrova by default)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

program=${1:-kestrova}
case "$program" in
  kestrova|orlisk) ;;
  *) echo "Unknown program '$program': choose kestrova or orlisk." >&2; exit 2 ;;
esac

ensure_packages
build="$project_root/build/release"
configure_and_build "$build"

binary="$build/profiles/$program"
bank="$build/banks/$program"
if [ ! -x "$binary" ]; then
  echo "The program $program does not exist yet in this build." >&2
  exit 1
fi
cd "$bank"
exec "$binary"
