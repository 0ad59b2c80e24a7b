#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor's whole-program start-up: process start to the first paint of
# its window, empty and on the sample bank of the program with the most
# questions, and peak memory, against a bare Qt main window of the same
# size (empty, and with two menu titles, which draw text and so load a font
# as every real window does), in one run with the runs interleaved. Ratios
# are to the bare window with menus.
#
# Usage: inicio.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-20}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
bench="$build/tools/editor/bench"
bank="$build/banks/kestrova"
# The editor remembers the folders it opens: keep that out of the user's settings.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export XDG_CONFIG_HOME="$settings"

measure() {  # measure PROGRAM [ARG] -> "milliseconds kilobytes"
  local start end rss
  start=$(date +%s%N)
  rss=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

declare -A times rss
names=(empty bare editor editor+bank)
for ((i = 0; i < runs; i++)); do
  for name in "${names[@]}"; do
    case $name in
      empty) read -r t m < <(measure "$bench/editor_inicio_janela_nua") ;;
      bare) read -r t m < <(measure "$bench/editor_inicio_janela_nua" --menus) ;;
      editor) read -r t m < <(measure "$bench/editor_inicio") ;;
      editor+bank) read -r t m < <(measure "$bench/editor_inicio" "$bank") ;;
    esac
    times[$name]+="$t "
    rss[$name]+="$m "
  done
done

bare_t=$(tr ' ' '\n' <<<"${times[bare]}" | grep . | median)
bare_m=$(tr ' ' '\n' <<<"${rss[bare]}" | grep . | median)
echo "$runs runs each"
printf '%-12s %10s %12s %8s %10s\n' program "median ms" "peak RSS KB" ratio "extra MB"
for name in "${names[@]}"; do
  t=$(tr ' ' '\n' <<<"${times[$name]}" | grep . | median)
  m=$(tr ' ' '\n' <<<"${rss[$name]}" | grep . | median)
  printf '%-12s %10s %12s %8.2f %10.1f\n' "$name" "$t" "$m" \
    "$(awk -v a="$t" -v b="$bare_t" 'BEGIN {print a / b}')" \
    "$(awk -v a="$m" -v b="$bare_m" 'BEGIN {print (a - b) / 1024}')"
done
