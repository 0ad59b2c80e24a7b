#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine; the Windows build uses it as
# CMAKE_CROSSCOMPILING_EMULATOR, so ctest, test discovery and build steps
# run the .exe files through it.
#
#   wine-run.sh [--prefix DIR] [--dlls DIR]... PROGRAM.exe [ARGS...]
#
# --prefix  the Wine prefix (default $WINEPREFIX, else ~/.wine); made on first
#           use, with Wine's own fonts where Windows keeps them
# --dlls    a folder of DLLs the program loads (Qt, the MinGW runtime)
#
# Wine drops QT_* variables from a program's environment; they are handed
# over as WINEQT_*. Qt's messages go to the standard error stream. The exit
# status is the program's.
set -euo pipefail

prefix=${WINEPREFIX:-$HOME/.wine}
dlls=()
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix=$2; shift 2 ;;
    --dlls) dlls+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: wine-run.sh [--prefix DIR] [--dlls DIR]... PROGRAM [ARGS...]" >&2; exit 2; }

# Wine turns the Unix arguments into the Windows command line with the
# locale's character set: UTF-8, so that "Questionário" arrives as written.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  *UTF-8* | *utf8*) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
unset WINEARCH

windows_path() {  # a Unix path as Wine's Z: drive sees it
  local p
  p=$(cd "$1" 2>/dev/null && pwd || echo "$1")
  p=${p//\//\\}
  echo "Z:$p"
}

winepath=""
for dir in "${dlls[@]}"; do winepath+="${winepath:+;}$(windows_path "$dir")"; done
[ -n "${WINEPATH:-}" ] && winepath+="${winepath:+;}$WINEPATH"
export WINEPATH=$winepath

while IFS='=' read -r name _; do
  [ -n "$name" ] && export "WINE$name=${!name}"
done < <(env | grep -E '^QT_[A-Za-z0-9_]*=' || true)
export WINEQT_FORCE_STDERR_LOGGING=1
if [ "${QT_QPA_PLATFORM:-}" = offscreen ] && [ -z "${QT_QPA_FONTDIR:-}" ]; then
  export WINEQT_QPA_FONTDIR='C:\offscreen-fonts'
fi

# One persistent server per prefix, started and warmed up with its standard
# streams closed: otherwise Wine's helper processes inherit the first
# program's pipes and whoever reads them (ctest) waits for them to end.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.questionario-ready" ]; then
  wineboot -i </dev/null >/dev/null 2>&1 || true
  wineserver -w
  mkdir -p "$prefix/drive_c/windows/Fonts" "$prefix/drive_c/offscreen-fonts"
  cp -f /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
  # Qt's offscreen platform on Windows reads fonts from a folder of files,
  # not from the system: the classic face and Wine's default one.
  cp -f /usr/share/wine/fonts/ms_sans_serif.ttf /usr/share/wine/fonts/tahoma*.ttf \
    "$prefix/drive_c/offscreen-fonts/" 2>/dev/null || true
  touch "$prefix/.questionario-ready"
fi
if wineserver -p </dev/null >/dev/null 2>&1; then
  wine cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
fi
flock -u 9
exec 9>&-

exec wine "$@"
