#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the frame test on a private Xvfb display with openbox; exits 77 (skip)
# when either is missing.
set -eu
test_program=$1
command -v Xvfb >/dev/null && command -v openbox >/dev/null || exit 77
# Xvfb picks a display number nobody uses and writes it once it accepts
# connections, so that parallel runs never share a server.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
server=$!
wm=
trap 'kill $wm "$server" 2>/dev/null || true; rm -f "$display_file"' EXIT
tries=0
until [ -s "$display_file" ]; do
  tries=$((tries + 1))
  [ $tries -lt 200 ] || { echo "frame_test.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
export DISPLAY=":$(cat "$display_file")"
# Wait until the window manager has claimed the screen.
openbox >/dev/null 2>&1 &
wm=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  [ $tries -lt 200 ] || { echo "frame_test.sh: openbox did not start on $DISPLAY" >&2; exit 1; }
  sleep 0.05
done
QT_QPA_PLATFORM=xcb "$test_program"
