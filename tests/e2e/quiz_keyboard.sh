#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a quiz program as a user would: as its own process on a virtual X
# display, in a folder that holds its bank, answered to the end from the
# keyboard alone. Passes when the window shows its icon, the program exits
# with status 0 and the bank files are unchanged.
#
# Usage: quiz_keyboard.sh PROGRAM BANK_FOLDER
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

program=$(realpath "$1")
bank=$(realpath "$2")
work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

copy_bank "$bank" "$work"
start_xvfb
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME

# QUIZ_RUNNER, when set, runs the program (Wine for a Windows build).
${QUIZ_RUNNER:-} "$program" 2>"$work.stderr" &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Questionário') || {
  echo "the window did not appear" >&2
  cat "$work.stderr" >&2
  exit 1
}
window=${window%%$'\n'*}
# The window's icon is MAINICON's 32 x 32 image.
icon=$(xprop -id "$window" _NET_WM_ICON 2>&1 | head -c 200)
case $icon in
  *"Icon (32 x 32)"* | *"_NET_WM_ICON(CARDINAL) = 32, 32,"*) ;;
  *) echo "the window has no 32 x 32 icon: ${icon:0:80}" >&2; exit 1 ;;
esac
xdotool windowfocus --sync "$window"
sleep 0.5

key() {
  xdotool key --clearmodifiers --window "$window" "$@"
  sleep 0.4
}

# Focus starts on the first option button: Space ticks the focused one, Down
# moves the focus to the next. Alt+P goes on, Alt+R gives the report, Alt+F
# ends.
for question in 1 2 3 4 5 6 7 8 9; do
  case $question in
    2|4) key Down ;;
  esac
  key space
  key alt+p
done
key space
key alt+r
key alt+f

status=0
if ! timeout 10 tail --pid="$program_pid" -f /dev/null; then
  echo "the program did not end after Alt+F" >&2
  status=1
else
  wait "$program_pid" || status=$?
  program_pid=
  if [ "$status" -ne 0 ]; then echo "exit status $status" >&2; fi
fi
if ! bank_unchanged; then
  echo "the bank files changed" >&2
  status=1
fi
cat "$work.stderr" >&2 || true
rm -f "$work.stderr"
exit "$status"
