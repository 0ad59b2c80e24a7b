#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the frame test on a private Xvfb display, first its focus check with
# no window manager, then the whole test with openbox; exits 77 (skip)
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
# A loaded machine can take many seconds to start either server, so the waits
# are long and end early only when the server has died.
until [ -s "$display_file" ]; do
  tries=$((tries + 1))
  kill -0 "$server" 2>/dev/null || { echo "frame_test.sh: Xvfb ended before it accepted connections" >&2; exit 1; }
  [ $tries -lt 1200 ] || { echo "frame_test.sh: Xvfb did not start within 60 s" >&2; exit 1; }
  sleep 0.05
done
export DISPLAY=":$(cat "$display_file")"
# First with no window manager at all: nobody but the program hands the focus
# back after a box.
QT_QPA_PLATFORM=xcb "$test_program" focusComesBackAfterABox
# Wait until the window manager has claimed the screen.
wm_log=$(mktemp)
trap 'kill $wm "$server" 2>/dev/null || true; rm -f "$display_file" "$wm_log"' EXIT
openbox >"$wm_log" 2>&1 &
wm=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if ! kill -0 "$wm" 2>/dev/null; then
    echo "frame_test.sh: openbox ended on $DISPLAY before it managed the screen:" >&2
    cat "$wm_log" >&2
    exit 1
  fi
  [ $tries -lt 1200 ] || { echo "frame_test.sh: openbox did not manage $DISPLAY within 60 s" >&2; cat "$wm_log" >&2; exit 1; }
  sleep 0.05
done
QT_QPA_PLATFORM=xcb "$test_program"
