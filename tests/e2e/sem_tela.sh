#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a graphical session, the program and scripts/run.sh each say so in
# one line that shows how to try it under xvfb-run, and end with status 1
# (not with Qt's abort).
#
# Usage: sem_tela.sh PROGRAM
set -uo pipefail
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# expect WHAT STATUS OUTPUT: one line naming the graphical session and
# xvfb-run, status 1.
expect() {
  local what=$1 status=$2 output=$3
  if [ "$status" -ne 1 ]; then
    echo "$what: status $status instead of 1" >&2
    failed=1
  fi
  if [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ] ||
     ! grep -q 'é preciso uma sessão gráfica' <<<"$output" ||
     ! grep -q 'xvfb-run -a ' <<<"$output"; then
    echo "$what: instead of one line on the graphical session it said:" >&2
    printf '%s\n' "$output" >&2
    failed=1
  fi
}

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME)

name=$(basename "$program")
output=$(cd "$work" && "${no_display[@]}" "$program" 2>&1 >/dev/null)
expect "$name with no DISPLAY" $? "$output"
output=$(cd "$work" && "${no_display[@]}" DISPLAY=:4097 "$program" 2>&1 >/dev/null)
expect "$name with a DISPLAY nobody serves" $? "$output"
output=$("${no_display[@]}" bash "$project_root/scripts/run.sh" "$name" 2>&1 >/dev/null)
expect "scripts/run.sh with no DISPLAY" $? "$output"

[ "$failed" -eq 0 ] && echo "passed"
exit "$failed"
