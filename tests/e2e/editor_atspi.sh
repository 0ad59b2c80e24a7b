#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The teachers' editor as a screen reader meets it: on a virtual X display, in
# its own D-Bus session with the AT-SPI accessibility bus, on a writable copy
# of a program's bank, driven by editor_atspi.py (names read through AT-SPI,
# keys pressed on the display); then the bank tool checks the saved bank and
# the quiz program shows the edited question. Exits 77 (skipped) when Xvfb,
# D-Bus, the AT-SPI bus or its python client is missing.
#
# Usage: editor_atspi.sh EDITOR QUIZ QUIZBANCO PXDUMP BANK_FOLDER PROGRAM_NAME QUIZ_TITLE
#                        MOODLE_XML
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

require_atspi
command -v xdotool >/dev/null || skip_test "no xdotool"

here=$(dirname "$(realpath "$0")")
editor=$(realpath "$1")
quiz=$(realpath "$2")
quizbanco=$(realpath "$3")
pxdump=$(realpath "$4")
bank=$(realpath "$5")
moodle=$(realpath "$8")
make_work

mkdir "$work/banco" "$work/run" "$work/config"
chmod 700 "$work/run"
cp "$bank"/* "$work/banco/"
chmod u+w "$work/banco"/*
cd "$work/banco"
start_xvfb
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The editor's recent folders go to a settings folder of this run.
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORMTHEME AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

status=0
timeout 1100 dbus-run-session -- "$python" "$here/editor_atspi.py" "$editor" "$quiz" \
  "$quizbanco" "$pxdump" "$6" "$7" "$moodle" 2>"$work/stderr" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/stderr" >&2
fi
exit "$status"
