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

. "$(dirname "${BASH_SOURCE[0]}")/medicao.sh"

declare -A times rss
names=(bare kestrova orlisk)
for ((i = 0; i < runs; i++)); do
  for name in "${names[@]}"; do
    case $name in
      bare) read -r t m < <(medir -C "$build/banks/kestrova" "$build/tests/inicio_janela_nua") ;;
      *) read -r t m < <(medir -C "$build/banks/$name" "$build/tests/inicio_$name") ;;
    esac
    times[$name]+="$t "
    rss[$name]+="$m "
  done
done

relatorio 10 bare "${names[@]}"
