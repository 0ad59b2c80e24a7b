#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the start of a form built by the layer against the same window built
# directly on Qt: process start to exit at the first paint, and peak memory,
# on Qt's offscreen platform. Runs the two programs alternately N times.
#   run.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [N]}
runs=${2:-30}
form="$build/platform/forms/bench/forms_first_paint"
bare="$build/platform/forms/bench/bare_first_paint"
for program in "$form" "$bare"; do
  [[ -x $program ]] || { echo "missing $program (build forms_first_paint bare_first_paint)" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: wall time in microseconds and peak RSS in kilobytes.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/rss" "$1" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(((end - start) / 1000)) $(cat "$work/rss")"
}

"$form" >/dev/null 2>&1 && "$bare" >/dev/null 2>&1  # warm the caches
for ((i = 0; i < runs; i++)); do
  measure "$form" >>"$work/form"
  measure "$bare" >>"$work/bare"
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
form_us=$(cut -d' ' -f1 "$work/form" | median)
bare_us=$(cut -d' ' -f1 "$work/bare" | median)
form_kb=$(cut -d' ' -f2 "$work/form" | median)
bare_kb=$(cut -d' ' -f2 "$work/bare" | median)
awk -v fu="$form_us" -v bu="$bare_us" -v fk="$form_kb" -v bk="$bare_kb" -v n="$runs" 'BEGIN {
  printf "runs each:            %d\n", n
  printf "start to first paint: layer %.1f ms, bare Qt %.1f ms, ratio %.2f (target <= 1.20)\n", fu / 1000, bu / 1000, fu / bu
  printf "peak RSS:             layer %.1f MB, bare Qt %.1f MB, difference %+.1f MB (target <= 5)\n", fk / 1024, bk / 1024, (fk - bk) / 1024
}'
