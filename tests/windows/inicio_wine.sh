#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up under Wine on Xvfb: process start to the first paint of question 1
# for each program on its sample bank, against a bare Qt window built the
# same way, in one run with the runs interleaved (medians).
#
# Usage: inicio_wine.sh WINDOWS_BUILD_DIR [RUNS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "$1")
runs=${2:-10}
source "$root/tests/e2e/common.sh"
qt=$(sed -n 's/^Qt6_DIR:PATH=//p' "$build/CMakeCache.txt")
qt=${qt%/lib/cmake/Qt6}
export WINEPREFIX="$build/wine"
unset QT_QPA_PLATFORM
run() { "$root/cmake/wine-run.sh" --dlls "$qt/bin" \
          --dlls /usr/lib/gcc/x86_64-w64-mingw32/12-posix --dlls /usr/x86_64-w64-mingw32/lib "$@"; }

xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid"' EXIT
start_xvfb
run cmd /c exit 0 </dev/null >/dev/null 2>&1

measure() {  # measure FOLDER PROGRAM -> milliseconds
  local start end
  start=$(date +%s%N)
  (cd "$1" && run "$2" >/dev/null 2>&1)
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

declare -A times
# The profiles are the folders of profiles/ with an Ajustes.cmake, as the
# build finds them.
perfis=()
for f in "$root"/profiles/*/Ajustes.cmake; do
  p=${f%/Ajustes.cmake}
  perfis+=("${p##*/}")
done
names=(bare "${perfis[@]}")
for ((i = 0; i < runs; i++)); do
  for name in "${names[@]}"; do
    case $name in
      bare) times[$name]+="$(measure "$build/banks/${perfis[0]}" "$build/inicio_janela_nua.exe") " ;;
      *) times[$name]+="$(measure "$build/banks/$name" "$build/inicio_$name.exe") " ;;
    esac
  done
done
bare=$(tr ' ' '\n' <<<"${times[bare]}" | grep . | median)
printf '%-10s %10s %8s\n' program "median ms" ratio
for name in "${names[@]}"; do
  t=$(tr ' ' '\n' <<<"${times[$name]}" | grep . | median)
  printf '%-10s %10s %8s\n' "$name" "$t" "$(awk -v a="$t" -v b="$bare" 'BEGIN {printf "%.2f", a / b}')"
done
