#!/bin/sh
# Runs the frame test on a private Xvfb display with openbox; exits 77 (skip)
# when either is missing.
set -eu
test_program=$1
command -v Xvfb >/dev/null && command -v openbox >/dev/null || exit 77
display=:$(( $$ % 500 + 100 ))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$wm" "$server" 2>/dev/null || true' EXIT
export DISPLAY=$display
# Wait until the server answers, then until the window manager has claimed it.
tries=0
until xdpyinfo >/dev/null 2>&1; do
  tries=$((tries + 1)); [ $tries -lt 100 ] || exit 1; sleep 0.05
done
openbox >/dev/null 2>&1 &
wm=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1)); [ $tries -lt 100 ] || exit 1; sleep 0.05
done
QT_QPA_PLATFORM=xcb "$test_program"
