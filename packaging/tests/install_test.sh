#!/usr/bin/env bash
# Installs the build into a staging prefix and checks what lands there: the
# programs and the tool, the read-only sample banks that the tool finds
# sound, the desktop entries (desktop-file-validate, and their Exec, Path and
# Icon pointing into this installation), and the icon.
# Usage: install_test.sh BUILD_DIR PROGRAM:QUESTION_TABLE:ALTERNATIVE_TABLE...
# (one argument per program, with the file names of its bank's two tables)
set -euo pipefail
build=$1
shift
programs=()
declare -A tables=()
for program_tables in "$@"; do
  IFS=: read -r program questions alternatives <<<"$program_tables"
  programs+=("$program")
  tables[$program]="$questions $alternatives"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/quizbanco" ] || fail "bin/quizbanco missing"

png="$prefix/share/icons/hicolor/32x32/apps/questionario.png"
if [ -f "$png" ]; then
  # PNG signature, then IHDR: width 32, height 32.
  head=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  [ "$head" = "89504e470d0a1a0a0000000d494844520000002000000020" ] \
    || fail "icon is not a 32 x 32 PNG: $head"
else
  fail "icon $png missing"
fi

for bank in "${programs[@]}"; do
  dir="$prefix/share/questionario/$bank"
  for table in ${tables[$bank]}; do
    file="$dir/$table"
    if [ ! -f "$file" ]; then
      fail "$file missing"
      continue
    fi
    mode=$(stat -c %a "$file")
    [ "$mode" = 444 ] || fail "$file has mode $mode, not read-only 444"
  done
  out=$("$prefix/bin/quizbanco" check --perfil "$bank" "$dir") || fail "installed $bank bank: $out"
done

for program in "${programs[@]}"; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program missing"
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
  [ "$(key Path)" = "$prefix/share/questionario/$program" ] || fail "$entry: Path=$(key Path)"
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

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in the installation" >&2
  exit 1
fi
echo "installation in a staging prefix: all checks passed"
