#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the programs and starts one of them on its sample bank.
# Usage: scripts/run.sh [PROGRAM]   (kestrova by default)
# The programs are the profile folders profiles/<program>/ (kestrova, orlisk).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

programs=()
for settings in "$project_root"/profiles/*/Ajustes.cmake; do
  [ -e "$settings" ] || continue
  programs+=("$(basename "$(dirname "$settings")")")
done

program=${1:-kestrova}
known=0
for name in "${programs[@]}"; do
  [ "$name" = "$program" ] && known=1
done
if [ "$known" -eq 0 ]; then
  # "kestrova or orlisk", "a, b or c"
  choices=${programs[-1]}
  if [ ${#programs[@]} -gt 1 ]; then
    printf -v first '%s, ' "${programs[@]:0:${#programs[@]}-1}"
    choices="${first%, } or $choices"
  fi
  echo "Unknown program '$program': choose $choices." >&2
  exit 2
fi

# The program opens a window: without a graphical session there is nothing
# to show it on (the program itself says the same when it gets that far).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: é preciso uma sessão gráfica para abrir a janela do $program, e não há tela" \
       "(DISPLAY não está definido). Para experimentar sem tela: xvfb-run -a $0 $program" >&2
  exit 1
fi

ensure_packages
configure_and_build release
build=$(build_dir release)

binary="$build/profiles/$program"
bank="$build/banks/$program"
if [ ! -x "$binary" ]; then
  echo "The program $program does not exist yet in this build." >&2
  exit 1
fi
cd "$bank"
exec "$binary"
