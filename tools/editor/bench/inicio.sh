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

. "$(dirname "${BASH_SOURCE[0]}")/../../../tests/bench/medicao.sh"

declare -A times rss
names=(empty bare editor editor+bank)
for ((i = 0; i < runs; i++)); do
  for name in "${names[@]}"; do
    case $name in
      empty) read -r t m < <(medir "$bench/editor_inicio_janela_nua") ;;
      bare) read -r t m < <(medir "$bench/editor_inicio_janela_nua" --menus) ;;
      editor) read -r t m < <(medir "$bench/editor_inicio") ;;
      editor+bank) read -r t m < <(medir "$bench/editor_inicio" "$bank") ;;
    esac
    times[$name]+="$t "
    rss[$name]+="$m "
  done
done

echo "$runs runs each"
relatorio 12 bare "${names[@]}"
