#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows programs as a user meets them, under Wine on Xvfb:
#   - Kestrova and Orlisk from their deployed folders, answered from the
#     keyboard to the report and finished, in a bank folder whose path has
#     non-ASCII letters (C:\Questionários\...), bank files unchanged;
#   - Orlisk without its question table: one error box, exit status 1;
#   - quizbanco.exe importar into a new folder whose name has accents, and
#     its --help on a console (whole letters) and through a pipe (bytes);
#   - the installer, silent, into a fresh prefix: the Start-menu shortcuts
#     start the programs in their bank folders, the installed quizbanco.exe
#     checks the installed banks, the uninstaller removes everything;
#   - pxdump.exe prints exactly what the Linux pxdump prints.
#
# Usage: wine_e2e.sh WINDOWS_BUILD_DIR LINUX_PXDUMP
# Prints one line per check and "N passed, N failed"; exits 1 on a failure.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
linux_pxdump=$(realpath "$2")
deploy="$build/deploy"
wine_run="$root/cmake/wine-run.sh"
source "$root/tests/e2e/common.sh"

passed=0
failed=0
check() {  # check NAME COMMAND...: runs the command, counts and reports it
  local name=$1 log
  shift
  log=$(mktemp)
  if "$@" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "ok    $name"
  else
    failed=$((failed + 1))
    echo "FAIL  $name"
    sed 's/^/      /' "$log"
  fi
  rm -f "$log"
}

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  local prefix pid
  for prefix in "$work/prefixo" "$work/instalacao"; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null
    # A server that outlived its clients: the one started for this prefix.
    for pid in $(pgrep wineserver 2>/dev/null); do
      { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix" \
        && kill "$pid" 2>/dev/null
    done
  done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Programs run with the Windows platform plugin, not the X11 one the Linux
# runs ask for.
runner() { env -u QT_QPA_PLATFORM WINEPREFIX="$1" "$wine_run" "${@:2}"; }
export -f runner
export wine_run

# keyboard_run PREFIX PROGRAM BANK: the Linux keyboard run, through Wine, with
# the temporary bank folder under C:\Questionários.
keyboard_run() {
  local folder="$1/drive_c/Questionários"
  mkdir -p "$folder"
  TMPDIR=$folder QUIZ_RUNNER="runner $1" bash "$root/tests/e2e/quiz_keyboard.sh" "$2" "$3"
}

# missing_question_table PREFIX: Orlisk in a folder with only its
# alternatives: one error box, naming the table; Enter closes it; status 1.
missing_question_table() {
  local prefix=$1 bank="$1/drive_c/Questionários/Sem perguntas" pid status windows title box
  mkdir -p "$bank"
  cp "$build/banks/orlisk/Orlisk2.db" "$bank/"
  (cd "$bank" && exec env -u QT_QPA_PLATFORM WINEPREFIX="$prefix" "$wine_run" \
     "$deploy/Orlisk/orlisk.exe") &
  pid=$!
  windows=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orlisk$') || {
    echo "no error box appeared"; kill "$pid"; return 1; }
  [ "$(wc -l <<<"$windows")" -eq 1 ] || { echo "more than one box: $windows"; return 1; }
  sleep 1
  windows=$(xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
              title=$(xdotool getwindowname "$w" 2>/dev/null)
              case "$title" in Orlisk|Questionário*) echo "$title" ;; esac; done)
  [ "$(wc -l <<<"$windows")" -eq 1 ] || { echo "windows shown: $windows"; return 1; }
  box=$(xdotool search --onlyvisible --name '^Orlisk$' | head -n 1)
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  sleep 0.5
  xdotool key --clearmodifiers --window "$box" Return
  timeout 20 tail --pid="$pid" -f /dev/null || { echo "still running"; kill "$pid"; return 1; }
  wait "$pid"
  status=$?
  [ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; return 1; }
}

start_xvfb || exit 1
prefix="$work/prefixo"
WINEPREFIX=$prefix "$wine_run" cmd /c exit 0 </dev/null >/dev/null 2>&1

check "Kestrova answered from the keyboard under C:\\Questionários" \
  keyboard_run "$prefix" "$deploy/Kestrova/kestrova.exe" "$build/banks/kestrova"
check "Orlisk answered from the keyboard under C:\\Questionários" \
  keyboard_run "$prefix" "$deploy/Orlisk/orlisk.exe" "$build/banks/orlisk"
check "Orlisk without its question table: one error box, exit status 1" \
  missing_question_table "$prefix"

# import_into_new_accented_folder PREFIX: quizbanco.exe exports the sample
# bank and imports it into C:\Documentos\Conceição\Ação nova, which does not
# exist yet; the folders get exactly those names and the tables pass check.
import_into_new_accented_folder() {
  local prefix=$1 tool="$deploy/Kestrova/quizbanco.exe" made
  rm -rf "$prefix/drive_c/Documentos"
  WINEPREFIX=$prefix "$wine_run" "$tool" exportar --perfil kestrova \
    "$(winepath_of "$build/banks/kestrova")" 'C:\banco.tsv' || return 1
  WINEPREFIX=$prefix "$wine_run" "$tool" importar --perfil kestrova 'C:\banco.tsv' \
    'C:\Documentos\Conceição\Ação nova' || return 1
  made=$(ls "$prefix/drive_c/Documentos")
  [ "$made" = "Conceição" ] || { echo "folder made as: $made"; return 1; }
  [ -f "$prefix/drive_c/Documentos/Conceição/Ação nova/Kestrova1.db" ] || {
    find "$prefix/drive_c/Documentos"; return 1; }
  WINEPREFIX=$prefix "$wine_run" "$tool" conferir --perfil kestrova \
    'C:\Documentos\Conceição\Ação nova'
}

# winepath_of UNIX_PATH: the same file as a Windows path (Wine's Z: drive).
winepath_of() { echo "Z:${1//\//\\}"; }

check "quizbanco.exe importar into a new folder C:\\Documentos\\Conceição" \
  import_into_new_accented_folder "$prefix"

# console_help PREFIX: quizbanco.exe --help on a terminal, which Wine makes
# the program's console: the accented letters arrive whole (a character
# written byte by byte comes out as U+FFFD).
console_help() {
  local text
  text=$(WINEPREFIX=$1 timeout 300 script -qec "$(printf '%q ' "$wine_run" "$build/quizbanco.exe" --help)" \
           /dev/null </dev/null | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d ' \r\n')
  for word in '[opções]' 'questões' 'Saída0:bancocorreto'; do
    grep -qF -- "$word" <<<"$text" || { echo "missing: $word"; echo "${text:0:400}"; return 1; }
  done
  if grep -q $'\xEF\xBF\xBD' <<<"$text"; then echo "replacement characters: ${text:0:400}"; return 1; fi
}

# piped_help PREFIX LINUX_QUIZBANCO: through a pipe the bytes are the Linux
# tool's, UTF-8 unchanged, without a "\r" before each line end.
piped_help() {
  cmp <("$2" --help) <(WINEPREFIX=$1 "$wine_run" "$build/quizbanco.exe" --help)
}

check "quizbanco.exe --help on a console shows whole letters" console_help "$prefix"
check "quizbanco.exe --help through a pipe is the Linux tool's bytes" \
  piped_help "$prefix" "$(dirname "$linux_pxdump")/../quizbanco/quizbanco"

# ---------------------------------------------------------------------------
installed="$work/instalacao"
target="$installed/drive_c/Program Files/Questionário"
menu="$installed/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Questionário"
installer=$(ls "$deploy"/*-setup.exe)
WINEPREFIX=$installed "$wine_run" cmd /c exit 0 </dev/null >/dev/null 2>&1

silent_install() {
  WINEPREFIX=$installed "$wine_run" "$installer" /S || return 1
  for f in kestrova.exe orlisk.exe quizbanco.exe Desinstalar.exe platforms/qwindows.dll \
           Kestrova/Kestrova1.db Kestrova/Kestrova2.db Orlisk/Orlisk1.DB Orlisk/Orlisk2.db; do
    [ -f "$target/$f" ] || { echo "missing: $f"; return 1; }
  done
  for l in Kestrova.lnk Orlisk.lnk "Ferramenta de bancos (quizbanco).lnk"; do
    [ -f "$menu/$l" ] || { echo "missing shortcut: $l"; return 1; }
  done
  # The banks are read-only: Wine keeps the attribute as the file's mode.
  for f in Kestrova/Kestrova1.db Kestrova/Kestrova2.db Orlisk/Orlisk1.DB Orlisk/Orlisk2.db; do
    case "$(stat -c %A "$target/$f")" in
      *w*) echo "not read-only: $f"; return 1 ;;
    esac
  done
}

# shortcut_run NAME: starts the program through its Start-menu shortcut from
# a folder without a bank, so that only the shortcut's folder has one.
shortcut_run() {
  local empty="$work/sem-banco"
  mkdir -p "$empty"
  echo "nenhum banco aqui" >"$empty/LEIAME.txt"
  QUIZ_RUNNER="runner $installed start /wait /unix" \
    bash "$root/tests/e2e/quiz_keyboard.sh" "$menu/$1.lnk" "$empty"
}

installed_check() {
  local perfil
  for perfil in kestrova orlisk; do
    WINEPREFIX=$installed "$wine_run" "$target/quizbanco.exe" check --perfil "$perfil" \
      "C:\\Program Files\\Questionário\\${perfil^}" || return 1
  done
}

uninstall() {
  WINEPREFIX=$installed "$wine_run" "$target/Desinstalar.exe" /S || return 1
  # The uninstaller goes on from a copy of itself: wait for it to finish.
  local tries=0
  while [ -e "$target" ] || [ -e "$menu" ]; do
    tries=$((tries + 1))
    [ $tries -lt 120 ] || { echo "left behind:"; find "$target" "$menu" 2>/dev/null; return 1; }
    sleep 0.5
  done
  if WINEPREFIX=$installed "$wine_run" reg query \
       'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Questionario' >/dev/null 2>&1; then
    echo "the uninstall key is still in the registry"
    return 1
  fi
}

check "the installer installs silently (/S) into a fresh prefix" silent_install
check "the Kestrova shortcut starts it in its bank folder" shortcut_run Kestrova
check "the Orlisk shortcut starts it in its bank folder" shortcut_run Orlisk
check "the installed quizbanco.exe check passes on the installed banks" installed_check
check "the uninstaller removes everything it installed" uninstall

# ---------------------------------------------------------------------------
# pxdump.exe against the Linux pxdump: the same bytes and the same status.
same_dump() {
  local table=$1 linux windows linux_status windows_status
  linux=$(cd "$(dirname "$table")" && "$linux_pxdump" "$(basename "$table")" 2>&1)
  linux_status=$?
  windows=$(cd "$(dirname "$table")" && WINEPREFIX=$prefix "$wine_run" "$build/pxdump.exe" \
              "$(basename "$table")" 2>&1)
  windows_status=$?
  [ "$linux_status" = "$windows_status" ] || { echo "status $linux_status / $windows_status"; return 1; }
  [ "$linux" = "$windows" ] || { diff <(echo "$linux") <(echo "$windows") | head -20; return 1; }
}
for table in "$build"/banks/*/*.[dD][bB] "$build"/tools/pxdump/tests/fixtures/*.[dD][bB]; do
  case "$(basename "$table")" in chines.db) continue ;; esac  # GBK: Windows' own table
  check "pxdump.exe prints what pxdump prints: ${table#$build/}" same_dump "$table"
done

echo "wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
