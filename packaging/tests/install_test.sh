#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a staging prefix and checks what lands there: the
# programs, the tool, the editor and the programs' preview drawers, the
# sample banks (read-only to users, and sound to the tool), the desktop
# entries (desktop-file-validate, and their Exec, Path and Icon pointing into
# this installation), the icons in every size, the manual pages, the
# AppStream metadata and the package's documents.
# Usage: install_test.sh BUILD_DIR PROGRAM:QUESTION_TABLE:ALTERNATIVE_TABLE...
# QUIZ_ICONE_TAMANHOS: the icon sizes the build makes, e.g. "16 32 48".
set -euo pipefail
build=$1
shift
programs=()
declare -A tables=()
for entry in "$@"; do
  IFS=: read -r program questions alternatives <<<"$entry"
  programs+=("$program")
  tables[$program]="$questions $alternatives"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/quizbanco" ] || fail "bin/quizbanco missing"

# Every size is a PNG of that size: the signature, then IHDR with width and
# height.
# The programs' icon and the editor's.
for icon in questionario quizeditor; do
  for size in ${QUIZ_ICONE_TAMANHOS:?}; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    if [ ! -f "$png" ]; then
      fail "icon $png missing"
      continue
    fi
    want=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")
    head=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
    [ "$head" = "$want" ] || fail "icon $icon ${size}x${size} is not a $size x $size PNG: $head"
  done
  svg="$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
  if [ -f "$svg" ]; then
    grep -q '<svg [^>]*viewBox="0 0 32 32"' "$svg" || fail "$svg is not the 32 x 32 drawing"
  else
    fail "icon $svg missing"
  fi
done
cmp -s "$prefix/share/icons/hicolor/32x32/apps/questionario.png" \
  "$prefix/share/icons/hicolor/32x32/apps/quizeditor.png" \
  && fail "the editor's icon is the programs' icon"

for doc in copyright changelog.gz; do
  [ -s "$prefix/share/doc/questionario/$doc" ] || fail "share/doc/questionario/$doc missing"
done
[ -s "$prefix/share/man/man1/quizbanco.1.gz" ] || fail "manual page of quizbanco missing"

for program in "${programs[@]}"; do
  dir="$prefix/share/questionario/$program"
  for table in ${tables[$program]}; do
    file="$dir/$table"
    if [ ! -f "$file" ]; then
      fail "$file missing"
      continue
    fi
    # Written only by its owner, which in a package is root.
    mode=$(stat -c %a "$file")
    [ "$mode" = 644 ] || fail "$file has mode $mode, not 644"
  done
  out=$("$prefix/bin/quizbanco" conferir --perfil "$program" "$dir") \
    || fail "installed $program bank: $out"

  [ -x "$prefix/bin/$program" ] || fail "bin/$program missing"

  # The editor's preview runs the program's own window drawer from
  # libexec/questionario: on the installed sample it draws the three images.
  previa="$prefix/libexec/questionario/$program-previa"
  if [ -x "$previa" ]; then
    images="$prefix/previa-$program"
    mkdir "$images"
    "$previa" "$dir" "$images" >/dev/null 2>&1 || fail "$previa failed on $dir"
    for image in pergunta relatorio-certas relatorio-erradas; do
      [ "$(od -An -tx1 -N8 "$images/$image.png" 2>/dev/null | tr -d ' \n')" = 89504e470d0a1a0a ] \
        || fail "$previa drew no $image.png"
    done
    rm -rf "$images"
  else
    fail "libexec/questionario/$program-previa missing"
  fi

  # The page names the bank folder of this installation.
  page="$prefix/share/man/man1/$program.1.gz"
  if [ -f "$page" ]; then
    zcat "$page" | grep -qF "$dir" || fail "$page does not name $dir"
  else
    fail "$page missing"
  fi

  metainfo=$(ls "$prefix"/share/metainfo/*."$program".metainfo.xml 2>/dev/null || true)
  if [ -n "$metainfo" ]; then
    grep -qF "<launchable type=\"desktop-id\">$program.desktop</launchable>" "$metainfo" \
      || fail "$metainfo does not launch $program.desktop"
  else
    fail "share/metainfo/*.$program.metainfo.xml missing"
  fi

  entry="$prefix/share/applications/$program.desktop"
  if [ ! -f "$entry" ]; then
    fail "$entry missing"
    continue
  fi
  # No error and no hint either.
  report=$(desktop-file-validate "$entry" 2>&1) || true
  [ -z "$report" ] || fail "desktop-file-validate: $report"
  key() { sed -n "s/^$1=//p" "$entry"; }
  [ "$(key Exec)" = "$prefix/bin/$program" ] || fail "$entry: Exec=$(key Exec)"
  [ "$(key Path)" = "$dir" ] || fail "$entry: Path=$(key Path)"
  [ "$(key Icon)" = questionario ] || fail "$entry: Icon=$(key Icon)"
  [ "$(key Categories)" = "Education;" ] || fail "$entry: Categories=$(key Categories)"
  case "$(key Comment)" in Questionário*) ;; *) fail "$entry: Comment=$(key Comment)" ;; esac

  # Started as the desktop starts it, from Path, the program must still be
  # running (showing its quiz) after two seconds rather than fail at once.
  status=0
  (cd "$(key Path)" && QT_QPA_PLATFORM=offscreen timeout 2 "$(key Exec)") >/dev/null 2>&1 \
    || status=$?
  [ "$status" = 124 ] || fail "$program exited with $status instead of running"
done

# The editor, installed beside the programs it starts, with its own page,
# metadata and desktop entry (no working folder: it asks for a bank's).
[ -x "$prefix/bin/quizeditor" ] || fail "bin/quizeditor missing"
page="$prefix/share/man/man1/quizeditor.1.gz"
if [ -f "$page" ]; then
  zcat "$page" | grep -qF "$prefix/share/doc/questionario/copyright" \
    || fail "$page does not name the licence's file of this installation"
else
  fail "$page missing"
fi
metainfo=$(ls "$prefix"/share/metainfo/*.quizeditor.metainfo.xml 2>/dev/null || true)
if [ -n "$metainfo" ]; then
  grep -qF '<launchable type="desktop-id">quizeditor.desktop</launchable>' "$metainfo" \
    || fail "$metainfo does not launch quizeditor.desktop"
else
  fail "share/metainfo/*.quizeditor.metainfo.xml missing"
fi
entry="$prefix/share/applications/quizeditor.desktop"
if [ -f "$entry" ]; then
  report=$(desktop-file-validate "$entry" 2>&1) || true
  [ -z "$report" ] || fail "desktop-file-validate: $report"
  key() { sed -n "s/^$1=//p" "$entry"; }
  [ "$(key Exec)" = "$prefix/bin/quizeditor" ] || fail "$entry: Exec=$(key Exec)"
  [ -z "$(key Path)" ] || fail "$entry: Path=$(key Path)"
  [ "$(key Icon)" = quizeditor ] || fail "$entry: Icon=$(key Icon)"
  [ "$(key Categories)" = "Education;" ] || fail "$entry: Categories=$(key Categories)"
  [ "$(key Name)" = "Editor de questões" ] || fail "$entry: Name=$(key Name)"
  # Started as the desktop starts it, on an installed sample bank, it shows
  # its window rather than end.
  status=0
  (cd "$prefix" && HOME="$prefix" QT_QPA_PLATFORM=offscreen timeout 2 "$(key Exec)" \
     "$prefix/share/questionario/${programs[0]}") >/dev/null 2>&1 || status=$?
  [ "$status" = 124 ] || fail "quizeditor exited with $status instead of running"
else
  fail "$entry missing"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in the installation" >&2
  exit 1
fi
echo "installation in a staging prefix: all checks passed"
