#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a quiz program as a screen reader meets it: on a virtual X display, in
# its own D-Bus session with the AT-SPI accessibility bus, answered to the end
# through AT-SPI by quiz_atspi.py, which checks what every control reads.
# Passes when that client passes and the bank files are unchanged; exits 77
# (skipped) when Xvfb, D-Bus, the AT-SPI bus or its python client is missing.
#
# Usage: quiz_atspi.sh PROGRAM BANK_FOLDER TITLE PXDUMP
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

require_atspi

here=$(dirname "$(realpath "$0")")
program=$(realpath "$1")
bank=$(realpath "$2")
title=$3
pxdump=$(realpath "$4")
make_work

mkdir "$work/bank" "$work/run"
chmod 700 "$work/run"
copy_bank "$bank" "$work/bank"
start_xvfb
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR="$work/run"
unset QT_QPA_PLATFORMTHEME AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

status=0
timeout 150 dbus-run-session -- "$python" "$here/quiz_atspi.py" "$program" "$title" "$pxdump" \
  2>"$work/stderr" || status=$?
if [ "$status" -ne 0 ]; then
  # Only the D-Bus daemons' notices of a passing run are left unshown.
  cat "$work/stderr" >&2
fi
if ! bank_unchanged; then
  echo "the bank files changed" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
