#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its control fields and
# contents: both programs, the tool, the banks, the desktop entries, the icon,
# and Depends on the Qt 6 runtime found by dpkg-shlibdeps.
# Usage: package_test.sh BUILD_DIR PROGRAM:QUESTION_TABLE:ALTERNATIVE_TABLE...
# (one argument per program, with the file names of its bank's two tables)
set -euo pipefail
build=$1
shift
programs=()
banks=()
for program_tables in "$@"; do
  IFS=: read -r program questions alternatives <<<"$program_tables"
  programs+=("$program")
  banks+=("./usr/share/questionario/$program/$questions"
          "./usr/share/questionario/$program/$alternatives")
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$out" && cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')

[ "$(dpkg-deb -f "$deb" Package)" = questionario ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "section"
for lib in libc6 libstdc++6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
want=(./usr/bin/quizbanco ./usr/share/icons/hicolor/32x32/apps/questionario.png "${banks[@]}")
for program in "${programs[@]}"; do
  want+=("./usr/bin/$program" "./usr/share/applications/$program.desktop")
  for lib in libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
done
for file in "${want[@]}"; do
  grep -qxF "$file" <<<"$contents" || fail "package lacks $file"
done
# The entries in the package point into /usr.
for program in "${programs[@]}"; do
  entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/applications/$program.desktop")
  grep -qx "Path=/usr/share/questionario/$program" <<<"$entry" || fail "$program entry: Path"
  grep -qx "Exec=/usr/bin/$program" <<<"$entry" || fail "$program entry: Exec"
done

if [ "$failures" -ne 0 ]; then
  echo "Depends: $depends" >&2
  exit 1
fi
echo "Debian package $(basename "$deb"): Depends: $depends"
