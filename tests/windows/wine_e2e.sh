#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows programs as a user meets them, under Wine on Xvfb:
#   - Kestrova and Orlisk from their deployed folders, answered from the
#     keyboard to the report and finished, in a bank folder whose path has
#     non-ASCII letters (C:\Questionários\...), bank files unchanged;
#   - Orlisk without its question table: one error box, exit status 1;
#   - quizbanco.exe importar into a new folder whose name has accents, and
#     its --help on a console (whole letters) and through a pipe (bytes);
#   - the installer, silent, into a fresh prefix: the banks in the public
#     documents, the Start-menu shortcuts start the programs there, so
#     does a start in the program folder, the
#     installed quizbanco.exe checks them; the editor's shortcut starts it,
#     and it starts the installed Kestrova on the installed bank; a
#     teacher's changed bank survives
#     a second installation, the uninstaller and an upgrade over an older
#     build in another folder (which leaves one installation); a per-user
#     installation;
#   - pxdump.exe prints exactly what the Linux pxdump prints;
#   - the deployed editor, from the keyboard, on a copy of a bank: an edit
#     saved, the folder opened again, a second edit saved; the tables hold
#     both (and "anterior" the pair between), quizbanco.exe conferir passes
#     and pxdump.exe prints what pxdump prints for them.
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
  for prefix in "$work/prefixo" "$work/instalacao" "$work/usuario"; do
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
banks="$installed/drive_c/users/Public/Documents/Questionário"
installer=$(ls "$deploy"/*-setup.exe)
older=$(ls "$build"/instalador-anterior/*-setup.exe)
WINEPREFIX=$installed "$wine_run" cmd /c exit 0 </dev/null >/dev/null 2>&1

# registry PREFIX ROOT VALUE: one value of the installation's entry, or
# nothing when there is none.
registry() {
  WINEPREFIX=$1 "$wine_run" reg query "$2\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Questionario" \
    /v "$3" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$3 *REG_[A-Z_]* *//p"
}

# The files a program folder and a bank folder must hold.
program_files=(kestrova.exe orlisk.exe quizbanco.exe quizeditor.exe Desinstalar.exe
               kestrova-previa.exe orlisk-previa.exe platforms/qwindows.dll
               platforms/qoffscreen.dll styles/qwindowsvistastyle.dll
               Exemplos/Kestrova/Kestrova1.db Exemplos/Kestrova/Kestrova2.db
               Exemplos/Orlisk/Orlisk1.DB Exemplos/Orlisk/Orlisk2.db)
bank_files=(Kestrova/Kestrova1.db Kestrova/Kestrova2.db Orlisk/Orlisk1.DB Orlisk/Orlisk2.db)
shortcuts=(Kestrova.lnk Orlisk.lnk "Ferramenta de bancos (quizbanco).lnk" "Bancos de questões.lnk"
           "Editor de questões.lnk" Desinstalar.lnk)

# installed_as PROGRAMS BANKS MENU: the installation's files, its banks
# (writable, for the teachers) and exactly its shortcuts.
installed_as() {
  local f listed
  for f in "${program_files[@]}"; do [ -f "$1/$f" ] || { echo "missing: $1/$f"; return 1; }; done
  for f in "${bank_files[@]}"; do
    [ -f "$2/$f" ] || { echo "missing bank: $2/$f"; return 1; }
    [ -w "$2/$f" ] || { echo "bank not writable: $2/$f"; return 1; }
  done
  listed=$(cd "$3" && ls | sort)
  [ "$listed" = "$(printf '%s\n' "${shortcuts[@]}" | sort)" ] || {
    echo "shortcuts: $listed"; return 1; }
}

silent_install() {
  WINEPREFIX=$installed "$wine_run" "$installer" /S || return 1
  installed_as "$target" "$banks" "$menu" || return 1
  # The samples in the program folder are read-only: Wine keeps the
  # attribute as the file's mode.
  case "$(stat -c %A "$target/Exemplos/Kestrova/Kestrova1.db")" in
    *w*) echo "sample not read-only"; return 1 ;;
  esac
  [ "$(registry "$installed" HKLM DisplayVersion)" = "$(version_of "$installer")" ] || {
    echo "DisplayVersion: $(registry "$installed" HKLM DisplayVersion)"; return 1; }
  local size
  size=$(registry "$installed" HKLM EstimatedSize)
  [ $((size)) -gt 10000 ] || { echo "EstimatedSize: $size"; return 1; }
  [ -n "$(registry "$installed" HKLM URLInfoAbout)" ] || { echo "no URLInfoAbout"; return 1; }
}

# version_of INSTALLER: the version in its file name.
version_of() { basename "$1" | sed 's/^Questionario-\(.*\)-windows-x64-setup\.exe$/\1/'; }

# shortcut_run NAME: starts the program through its Start-menu shortcut from
# a folder without a bank, so that only the shortcut's folder has one.
shortcut_run() {
  local empty="$work/sem-banco"
  mkdir -p "$empty"
  echo "nenhum banco aqui" >"$empty/LEIAME.txt"
  QUIZ_RUNNER="runner $installed start /wait /unix" \
    bash "$root/tests/e2e/quiz_keyboard.sh" "$menu/$1.lnk" "$empty"
}

# program_folder_run PREFIX PROGRAM: runs the program with its own folder as
# the working folder, as a double-click on the .exe there does.
program_folder_run() { cd "$(dirname "$2")" && runner "$1" "$2"; }
export -f program_folder_run

# folder_run NAME: the installed program started in the program folder,
# which has no bank, finds the bank the installer recorded for it and is
# answered to the end.
folder_run() {
  local empty="$work/sem-banco"
  mkdir -p "$empty"
  echo "nenhum banco aqui" >"$empty/LEIAME.txt"
  QUIZ_RUNNER="program_folder_run $installed" \
    bash "$root/tests/e2e/quiz_keyboard.sh" "$target/$1.exe" "$empty"
}

# visible_window PID PATTERN: waits up to four minutes for a visible window
# whose title matches PATTERN and prints its id; fails at once when the
# process PID (none when empty) has ended.
visible_window() {
  local tries=0 window
  while :; do
    window=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1)
    [ -n "$window" ] && { echo "$window"; return 0; }
    if [ -n "$1" ] && ! kill -0 "$1" 2>/dev/null; then
      echo "the process ended before a window '$2' showed" >&2
      return 1
    fi
    tries=$((tries + 1))
    [ $tries -lt 480 ] || { echo "no window '$2' in four minutes" >&2; return 1; }
    sleep 0.5
  done
}

# window_gone PATTERN: waits up to a minute for no visible window whose
# title matches PATTERN to remain.
window_gone() {
  local tries=0
  while [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; do
    tries=$((tries + 1))
    [ $tries -lt 120 ] || { echo "the window '$1' is still there" >&2; return 1; }
    sleep 0.5
  done
}

# icon_is_drawing ICONS PNG: ICONS, a window's _NET_WM_ICON as xprop prints
# it in decimal (width, height, then that many ARGB pixels, per image),
# holds a 32 x 32 image with the pixels of PNG (an RGBA image of that size,
# unfiltered, as the icon generator writes it): the same colour where the
# drawing is opaque, transparent where it is.
icon_is_drawing() {
  python3 - "$1" "$2" <<'PYTHON'
import re, struct, sys, zlib
values = [int(v) for v in re.findall(r"\d+", sys.argv[1].split("=", 1)[-1])]
data = open(sys.argv[2], "rb").read()
pos, idat = 8, b""
while pos < len(data):
    size, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + size]
    pos += 12 + size
raw = zlib.decompress(idat)
want = []
for y in range(32):
    row = raw[y * 129 + 1:(y + 1) * 129]
    want += [tuple(row[x * 4:x * 4 + 4]) for x in range(32)]
i = 0
while i + 2 <= len(values):
    w, h = values[i], values[i + 1]
    pixels = values[i + 2:i + 2 + w * h]
    if (w, h) == (32, 32) and len(pixels) == 1024:
        same = all((p >> 24) == 0 if a == 0 else
                   ((p >> 24) & 255, (p >> 16) & 255, (p >> 8) & 255, p & 255) == (a, r, g, b)
                   for p, (r, g, b, a) in zip(pixels, want))
        if same:
            sys.exit(0)
        print("the window's 32 x 32 icon is not the editor's drawing")
        sys.exit(1)
    i += 2 + w * h
print("no 32 x 32 icon among the window's icons")
sys.exit(1)
PYTHON
}

# editor_shortcut_run: the editor's Start-menu shortcut shows its window
# (start returns before the program it opens ends), with the editor's icon
# among the window's icons; Ctrl+Q closes it, with nothing to ask.
editor_shortcut_run() {
  local window icons
  runner "$installed" start /unix "$menu/Editor de questões.lnk" >"$work/editor.log" 2>&1
  window=$(visible_window "" '^Editor de questões$') || { cat "$work/editor.log"; return 1; }
  icons=$(xprop -notype -id "$window" 32c _NET_WM_ICON 2>&1)
  icon_is_drawing "$icons" "$build/packaging/icons/hicolor/32x32/apps/quizeditor.png" || return 1
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers --window "$window" ctrl+q
  window_gone '^Editor de questões$'
}

# editor_tries_bank: the installed editor on the installed Kestrova bank;
# F5 starts the installed kestrova.exe beside it on that bank, whose quiz
# window shows (a bank it cannot read shows a box titled "Kestrova"
# instead); Alt+F4 closes the quiz, Ctrl+Q the editor.
editor_tries_bank() {
  local pid editor quiz
  runner "$installed" "$target/quizeditor.exe" \
    'C:\users\Public\Documents\Questionário\Kestrova' >"$work/editor.log" 2>&1 &
  pid=$!
  editor=$(visible_window "$pid" '^Kestrova — .*Editor de questões$') || {
    cat "$work/editor.log"; return 1; }
  xdotool windowfocus --sync "$editor" 2>/dev/null || true
  xdotool key --clearmodifiers --window "$editor" F5
  quiz=$(visible_window "$pid" '^Questionário: Kestrova$') || { cat "$work/editor.log"; return 1; }
  xdotool windowfocus --sync "$quiz" 2>/dev/null || true
  xdotool key --clearmodifiers --window "$quiz" alt+F4
  window_gone '^Questionário: Kestrova$' || return 1
  xdotool windowfocus --sync "$editor" 2>/dev/null || true
  xdotool key --clearmodifiers --window "$editor" ctrl+q
  ended "$pid" || { echo "the editor did not close"; kill "$pid"; return 1; }
}

# ended PID: waits up to a minute for the process to end.
ended() { timeout 60 tail --pid="$1" -f /dev/null; }

# deployed_editor: each program's folder and its .zip carry the editor, the
# style plugin of its look, and the program's preview drawer with the
# offscreen platform it draws on.
deployed_editor() {
  local dir name f listing
  for dir in "$deploy"/Kestrova "$deploy"/Orlisk; do
    name=$(basename "$dir")
    listing=$(unzip -Z1 "$dir"-*-windows-x64.zip) || return 1
    # Both preview drawers: the editor opens a bank of either program.
    for f in quizeditor.exe styles/qwindowsvistastyle.dll kestrova-previa.exe orlisk-previa.exe \
             platforms/qoffscreen.dll; do
      [ -f "$dir/$f" ] || { echo "missing: $dir/$f"; return 1; }
      grep -qxF "$name/$f" <<<"$listing" || { echo "$name/$f not in the .zip"; return 1; }
    done
  done
}

# installed_preview: the installed preview drawer of each program draws its
# window over the installed bank into the three images the editor shows.
installed_preview() {
  local perfil image out="$installed/drive_c/Previa"
  for perfil in kestrova orlisk; do
    rm -rf "$out"
    mkdir -p "$out"
    runner "$installed" "$target/$perfil-previa.exe" \
      "C:\\users\\Public\\Documents\\Questionário\\${perfil^}" 'C:\Previa' || return 1
    for image in pergunta relatorio-certas relatorio-erradas; do
      [ "$(od -An -tx1 -N8 "$out/$image.png" 2>/dev/null | tr -d ' \n')" = 89504e470d0a1a0a ] \
        || { echo "$perfil-previa.exe: no $image.png"; ls -l "$out"; return 1; }
    done
  done
}

installed_check() {
  local perfil
  for perfil in kestrova orlisk; do
    WINEPREFIX=$installed "$wine_run" "$target/quizbanco.exe" check --perfil "$perfil" \
      "C:\\users\\Public\\Documents\\Questionário\\${perfil^}" || return 1
  done
}

# A teacher's change to the bank: the first question's text rewritten, and
# the bank replaced by the installed tool.
change_bank() {
  local tool="$target/quizbanco.exe"
  WINEPREFIX=$installed "$wine_run" "$tool" exportar --perfil kestrova \
    'C:\users\Public\Documents\Questionário\Kestrova' 'C:\todas.tsv' || return 1
  sed -i '2s/^1\t[^\t]*\t/1\tO que a professora mudou nesta questão?\t/' "$installed/drive_c/todas.tsv"
  WINEPREFIX=$installed "$wine_run" "$tool" importar --perfil kestrova --substituir \
    'C:\todas.tsv' 'C:\users\Public\Documents\Questionário\Kestrova' || return 1
  cmp -s "$banks/Kestrova/Kestrova1.db" "$build/banks/kestrova/Kestrova1.db" && {
    echo "the bank did not change"; return 1; }
  sha256sum "$banks/Kestrova/Kestrova1.db" "$banks/Kestrova/Kestrova2.db" >"$work/mudado.sha256"
}

# The changed bank is still there, byte for byte.
change_survives() { sha256sum --quiet -c "$work/mudado.sha256"; }

reinstall_keeps_bank() {
  WINEPREFIX=$installed "$wine_run" "$installer" /S || return 1
  installed_as "$target" "$banks" "$menu" && change_survives
}

# wait_gone PATH...: the uninstaller goes on from a copy of itself; waits
# up to a minute for it to finish.
wait_gone() {
  local tries=0
  while [ -e "$1" ] || { [ $# -gt 1 ] && [ -e "$2" ]; }; do
    tries=$((tries + 1))
    [ $tries -lt 120 ] || { echo "left behind:"; find "$@" 2>/dev/null | head -20; return 1; }
    sleep 0.5
  done
}

uninstall_keeps_bank() {
  WINEPREFIX=$installed "$wine_run" "$target/Desinstalar.exe" /S || return 1
  wait_gone "$target" "$menu" || return 1
  [ -z "$(registry "$installed" HKLM InstallLocation)" ] || {
    echo "the uninstall key is still in the registry"; return 1; }
  change_survives
}

# An older build of the same installer in C:\Antigo, then this one into
# C:\Novo (NSIS reads /D= only unquoted, so neither has a space): the older
# one is removed, one entry and one set of shortcuts remain, and the changed
# bank is kept.
upgrade_from_another_folder() {
  WINEPREFIX=$installed "$wine_run" "$older" /S '/D=C:\Antigo' || return 1
  [ "$(registry "$installed" HKLM DisplayVersion)" = 0.0.1 ] || { echo "older not installed"; return 1; }
  installed_as "$installed/drive_c/Antigo" "$banks" "$menu" || return 1
  change_survives || return 1
  WINEPREFIX=$installed "$wine_run" "$installer" /S '/D=C:\Novo' || return 1
  wait_gone "$installed/drive_c/Antigo" || return 1
  [ "$(registry "$installed" HKLM DisplayVersion)" = "$(version_of "$installer")" ] || {
    echo "DisplayVersion $(registry "$installed" HKLM DisplayVersion)"; return 1; }
  [ "$(registry "$installed" HKLM InstallLocation)" = 'C:\Novo' ] || {
    echo "InstallLocation $(registry "$installed" HKLM InstallLocation)"; return 1; }
  installed_as "$installed/drive_c/Novo" "$banks" "$menu" && change_survives
}

# A per-user installation (/CurrentUser) in a prefix of its own: under the
# user's local programs and documents, its entry in the user's registry only.
per_user_install() {
  local prefix="$work/usuario" user programs
  mkdir -p "$work/casa"
  HOME=$work/casa WINEPREFIX=$prefix "$wine_run" cmd /c exit 0 </dev/null >/dev/null 2>&1
  HOME=$work/casa WINEPREFIX=$prefix "$wine_run" "$installer" /S /CurrentUser || return 1
  user=$(ls "$prefix/drive_c/users" | grep -vx Public | head -n 1)
  programs="$prefix/drive_c/users/$user/AppData/Local/Programs/Questionário"
  installed_as "$programs" "$prefix/drive_c/users/$user/Documents/Questionário" \
    "$prefix/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Questionário" \
    || { find "$prefix/drive_c/users" -maxdepth 4 | head -30; return 1; }
  [ -n "$(registry "$prefix" HKCU InstallLocation)" ] || { echo "no entry in HKCU"; return 1; }
  [ -z "$(registry "$prefix" HKLM InstallLocation)" ] || { echo "an entry in HKLM"; return 1; }
  [ ! -e "$prefix/drive_c/Program Files/Questionário" ] || { echo "wrote Program Files"; return 1; }
}

check "the installer installs silently (/S) into a fresh prefix" silent_install
# Every .exe delivered (the deployed folders, the installers, the installed
# programs and uninstaller) has version information, a manifest and, when the Windows
# script signed them, a signature that verifies with its certificate.
signed_and_versioned() {
  local f bad=0
  while IFS= read -r -d '' f; do
    LC_ALL=C grep -qaP 'F\x00i\x00l\x00e\x00V\x00e\x00r\x00s\x00i\x00o\x00n\x00' "$f" \
      || { echo "no version information: $f"; bad=1; }
    LC_ALL=C grep -qa 'requestedExecutionLevel' "$f" || { echo "no manifest: $f"; bad=1; }
    if [ -n "${QUESTIONARIO_CERTIFICADO_CA:-}" ]; then
      osslsigncode verify -CAfile "$QUESTIONARIO_CERTIFICADO_CA" -in "$f" >/dev/null 2>&1 \
        || { echo "not signed: $f"; bad=1; }
    fi
  done < <(find "$deploy" "$build/instalador-anterior" "$target" -name '*.exe' -print0)
  # The installer's own manifest declares it DPI-aware.
  LC_ALL=C grep -qaE 'dpiAware[^>]*>true</dpiAware>' "$installer" \
    || { echo "the installer is not DPI-aware"; bad=1; }
  [ -n "${QUESTIONARIO_CERTIFICADO_CA:-}" ] || echo "no certificate given: signatures not checked"
  return $bad
}
check "every .exe has version information and a manifest, and verifies as signed" \
  signed_and_versioned
check "the Kestrova shortcut starts it in its bank folder" shortcut_run Kestrova
check "the Orlisk shortcut starts it in its bank folder" shortcut_run Orlisk
check "kestrova.exe started in the program folder finds its installed bank" folder_run kestrova
check "orlisk.exe started in the program folder finds its installed bank" folder_run orlisk
check "the installed quizbanco.exe check passes on the installed banks" installed_check
check "each deployed program folder carries the editor" deployed_editor
check "the editor's Start-menu shortcut starts it" editor_shortcut_run
check "the installed editor starts the installed Kestrova on its bank (F5)" editor_tries_bank
check "the installed preview drawers draw the installed banks" installed_preview
check "a teacher changes the Kestrova bank with the installed tool" change_bank
check "installing again keeps the changed bank" reinstall_keeps_bank
check "the uninstaller removes the programs and keeps the changed bank" uninstall_keeps_bank
check "upgrading an older build in another folder leaves one installation" \
  upgrade_from_another_folder
check "a per-user installation (/CurrentUser) needs no system folder" per_user_install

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

# ---------------------------------------------------------------------------
# The deployed editor from the keyboard on a copy of the Kestrova bank: one
# edit saved, the folder opened again, a second edit saved; the tables hold
# both, and pxdump.exe and pxdump agree on them.
editor_folder="$prefix/drive_c/Questionários/Banco do editor"
editor_path='C:\Questionários\Banco do editor'
edited_question='Editada no Windows: o que faz a memória RAM?'
edited_alternative='Uma memória que se apaga sem energia'

# window_title_is WINDOW MATCH: waits up to a minute for the window's title
# to match the extended pattern.
window_title_is() {
  local tries=0 title
  while :; do
    title=$(xdotool getwindowname "$1" 2>/dev/null)
    grep -qE -- "$2" <<<"$title" && return 0
    tries=$((tries + 1))
    [ $tries -lt 120 ] || { echo "the title stayed '$title', not /$2/"; return 1; }
    sleep 0.5
  done
}

# has_focus WINDOW: waits up to a minute for the display's keyboard focus
# to be on the window.
has_focus() {
  local tries=0
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    tries=$((tries + 1))
    [ $tries -lt 120 ] || { echo "the window never got the keyboard focus"; return 1; }
    xdotool windowfocus "$1" 2>/dev/null || true
    sleep 0.5
  done
}

# editor_edit KEY TEXT: the editor on the folder (its title names the bank,
# so it read it); KEY puts the keys in a field of question 1, Ctrl+A and
# TEXT replace it (the title gets its "*"), Ctrl+S saves (the "*" goes),
# Ctrl+Q ends it with status 0.
editor_edit() {
  local pid window status
  (cd "$editor_folder" && exec env -u QT_QPA_PLATFORM WINEPREFIX="$prefix" "$wine_run" \
     "$deploy/Kestrova/quizeditor.exe" "$editor_path") >"$work/editor.log" 2>&1 &
  pid=$!
  window=$(visible_window "$pid" '^Kestrova — .*Editor de questões$') || {
    cat "$work/editor.log"; return 1; }
  grep -qF "Kestrova — $editor_path — Editor de questões" <<<"$(xdotool getwindowname "$window")" \
    || { echo "title: $(xdotool getwindowname "$window")"; kill "$pid"; return 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  has_focus "$window" || { kill "$pid"; return 1; }
  sleep 0.5
  xdotool key --clearmodifiers --window "$window" "$1"
  sleep 0.5
  xdotool key --clearmodifiers --window "$window" ctrl+a
  sleep 0.3
  xdotool type --clearmodifiers --delay 60 --window "$window" "$2"
  window_title_is "$window" '\* — Editor de questões$' || { kill "$pid"; return 1; }
  xdotool key --clearmodifiers --window "$window" ctrl+s
  window_title_is "$window" '[^*] — Editor de questões$' || { kill "$pid"; return 1; }
  xdotool key --clearmodifiers --window "$window" ctrl+q
  ended "$pid" || { echo "the editor did not end after Ctrl+Q"; kill "$pid"; return 1; }
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || { echo "exit status $status"; cat "$work/editor.log"; return 1; }
}

# field_of TABLE NUMBER [LETTER]: as the Linux pxdump prints the table, the
# question text of that number, or the text of its alternative LETTER.
field_of() {
  "$linux_pxdump" "$1" | awk -F'\t' -v a="$2" -v b="${3:-}" \
    'rows && $1 == a && (b == "" || $2 == b) { print (b == "" ? $2 : $3) }
     /^Controle\t/ { rows = 1 }'
}

editor_round() {
  local original table
  rm -rf "$editor_folder"
  mkdir -p "$editor_folder"
  cp "$build"/banks/kestrova/* "$editor_folder/"
  chmod u+w "$editor_folder"/*
  original=$(field_of "$editor_folder/Kestrova2.db" 1 B)
  editor_edit alt+u "$edited_question" || return 1
  editor_edit alt+b "$edited_alternative" || return 1
  # The second save wrote what the folder opened again held.
  [ "$(field_of "$editor_folder/Kestrova1.db" 1)" = "$edited_question" ] ||
    { echo "question 1: $(field_of "$editor_folder/Kestrova1.db" 1)"; return 1; }
  [ "$(field_of "$editor_folder/Kestrova2.db" 1 B)" = "$edited_alternative" ] ||
    { echo "alternative 1 B: $(field_of "$editor_folder/Kestrova2.db" 1 B)"; return 1; }
  # The pair before the second save: the first edit, the old alternative.
  [ "$(field_of "$editor_folder/anterior/Kestrova1.db" 1)" = "$edited_question" ] &&
    [ "$(field_of "$editor_folder/anterior/Kestrova2.db" 1 B)" = "$original" ] ||
    { echo "anterior/ does not hold the pair of the first save"; return 1; }
  WINEPREFIX=$prefix "$wine_run" "$deploy/Kestrova/quizbanco.exe" conferir --perfil kestrova \
    "$editor_path" || return 1
  for table in "$editor_folder"/*.db "$editor_folder"/anterior/*.db; do
    same_dump "$table" || { echo "on ${table#$editor_folder/}"; return 1; }
  done
}
check "the editor: an edit saved, the bank opened again, another saved; pxdump.exe agrees" \
  editor_round

echo "wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
