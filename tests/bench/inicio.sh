#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-program start-up: process start to question 1 on screen, and peak
# memory, for each program on its sample bank, against a bare Qt window, in
# one run with the runs interleaved.
#
# Usage: inicio.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-20}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

measure() {  # measure FOLDER PROGRAM -> "milliseconds kilobytes"
  local folder=$1 program=$2 start end rss
  start=$(date +%s%N)
  rss=$(cd "$folder" && /usr/bin/time -f %M "$program" 2>&1 >/dev/null | tail -n 1)
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

declare -A times rss
names=(bare kestrova orlisk)
for ((i = 0; i < runs; i++)); do
  for name in "${names[@]}"; do
    case $name in
      bare) read -r t m < <(measure "$build/banks/kestrova" "$build/tests/inicio_janela_nua") ;;
      *) read -r t m < <(measure "$build/banks/$name" "$build/tests/inicio_$name") ;;
    esac
    times[$name]+="$t "
    rss[$name]+="$m "
  done
done

bare_t=$(tr ' ' '\n' <<<"${times[bare]}" | grep . | median)
bare_m=$(tr ' ' '\n' <<<"${rss[bare]}" | grep . | median)
printf '%-10s %10s %12s %8s %10s\n' program "median ms" "peak RSS KB" ratio "extra MB"
for name in "${names[@]}"; do
  t=$(tr ' ' '\n' <<<"${times[$name]}" | grep . | median)
  m=$(tr ' ' '\n' <<<"${rss[$name]}" | grep . | median)
  printf '%-10s %10s %12s %8.2f %10.1f\n' "$name" "$t" "$m" \
    "$(awk -v a="$t" -v b="$bare_t" 'BEGIN {print a / b}')" \
    "$(awk -v a="$m" -v b="$bare_m" 'BEGIN {print (a - b) / 1024}')"
done
