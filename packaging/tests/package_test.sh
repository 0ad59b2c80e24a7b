#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package (the programs, the tool and the editor) with
# CPack and checks it as Debian would: lintian without any error or warning;
# its control fields (Maintainer and Version as
# configured, Depends on the Qt 6 runtime found by dpkg-shlibdeps); then,
# installed by dpkg into a clean root (unpacked there when not run as root),
# its files and their modes, the changelog's version, the licence in
# copyright, the AppStream metadata under appstreamcli validate, the desktop
# entries under desktop-file-validate, every manual page rendered by man
# without a warning; the administrator's bank in /var/lib kept across an
# upgrade, a removal and a purge; and a purge that leaves nothing behind.
# Usage: package_test.sh BUILD_DIR PROGRAM:QUESTION_TABLE:ALTERNATIVE_TABLE...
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
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

for tool in lintian appstreamcli desktop-file-validate man dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/packages.txt)" >&2; exit 1; }
done

(cd "$out" && cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)

# lintian: no error and no warning (information tags are allowed).
report=$(lintian --fail-on error,warning "$deb" 2>&1) \
  || fail "lintian:"$'\n'"$(grep -v 'running with root privileges' <<<"$report")"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(cache CMAKE_PROJECT_VERSION)
[ "$(field Package)" = questionario ] || fail "package name: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), project: $version"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "$(cache QUESTIONARIO_MANTENEDOR)" ] || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# The fonts for the scripts of the code pages the tables may use.
recommends=$(field Recommends)
for font in fonts-wine fonts-dejavu-core fonts-thai-tlwg fonts-noto-cjk; do
  grep -qw -- "$font" <<<"$recommends" || fail "Recommends lacks $font: $recommends"
done

# The clean root: run as root, dpkg itself installs the package there (its
# dependencies are the host's, so they are not looked for) and removes it at
# the end; otherwise the package is only unpacked.
root="$out/root"
mkdir "$root"
as_root=false
[ "$(id -u)" -eq 0 ] && as_root=true
# The maintainer scripts run on the host and find the root in DPKG_ROOT.
dpkg_root() {
  dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null "$@" \
    >"$out/dpkg.log" 2>&1
}
if $as_root; then
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  dpkg_root --install "$deb" || fail "dpkg --install:"$'\n'"$(cat "$out/dpkg.log")"
else
  dpkg-deb -x "$deb" "$root"
fi
listing=$(dpkg-deb -c "$deb")
# Nothing in the package is writable by anyone but its owner, root.
while read -r mode owner _ _ _ path _; do
  [ "$owner" = root/root ] || fail "$path is owned by $owner"
  case "$mode" in l*) ;; ?????w* | ????????w*) fail "$path has mode $mode" ;; esac
done <<<"$listing"
contents=$(awk '{print $6}' <<<"$listing")

doc=usr/share/doc/questionario
want=(usr/bin/quizbanco usr/share/man/man1/quizbanco.1.gz "$doc/copyright" "$doc/changelog.gz"
      usr/bin/quizeditor usr/share/man/man1/quizeditor.1.gz usr/share/applications/quizeditor.desktop)
for icon in questionario quizeditor; do
  want+=("usr/share/icons/hicolor/scalable/apps/$icon.svg")
  for size in ${QUIZ_ICONE_TAMANHOS:?}; do
    want+=("usr/share/icons/hicolor/${size}x${size}/apps/$icon.png")
  done
done
for program in "${programs[@]}"; do
  want+=("usr/bin/$program" "usr/share/applications/$program.desktop"
         "usr/share/man/man1/$program.1.gz" "usr/libexec/questionario/$program-previa")
  for table in ${tables[$program]}; do
    want+=("usr/share/questionario/$program/$table")
    # A bank file is read-only to users by its owner, root, not by its mode.
    grep -q "^-rw-r--r-- .* \./usr/share/questionario/$program/$table\$" <<<"$listing" \
      || fail "/usr/share/questionario/$program/$table is not 0644"
  done
done
for file in "${want[@]}"; do
  grep -qxF "./$file" <<<"$contents" || fail "package lacks /$file"
done

# The changelog's newest entry is this version.
if [ -f "$root/$doc/changelog.gz" ]; then
  zcat "$root/$doc/changelog.gz" >"$out/changelog"
  logged=$(dpkg-parsechangelog -l "$out/changelog" -S Version)
  [ "$logged" = "$version" ] || fail "changelog's version is $logged, not $version"
fi
# copyright carries LICENSE's text word for word, in Debian's field syntax.
if [ -f "$root/$doc/copyright" ]; then
  licence=$(awk '/^License: Expat$/ { n++; next } n == 2' "$root/$doc/copyright" \
            | sed -e 's/^ //' -e 's/^\.$//')
  expected=$(sed '1,/^Copyright (c) /d' "$source_dir/LICENSE" | sed '/./,$!d')
  [ "$licence" = "$expected" ] || fail "copyright's licence text differs from LICENSE"
  grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" \
    "$root/$doc/copyright" || fail "copyright's holder differs from LICENSE"
fi

for program in "${programs[@]}"; do
  entry="$root/usr/share/applications/$program.desktop"
  if [ -f "$entry" ]; then
    grep -qx "Path=/var/lib/questionario/$program" "$entry" || fail "$program entry: Path"
    grep -qx "Exec=/usr/bin/$program" "$entry" || fail "$program entry: Exec"
    report=$(desktop-file-validate "$entry" 2>&1) || true
    [ -z "$report" ] || fail "desktop-file-validate $program.desktop: $report"
  fi
  metainfo=$(ls "$root"/usr/share/metainfo/*."$program".metainfo.xml 2>/dev/null || true)
  if [ -z "$metainfo" ]; then
    fail "package lacks /usr/share/metainfo/*.$program.metainfo.xml"
  else
    grep -qF "<launchable type=\"desktop-id\">$program.desktop</launchable>" "$metainfo" \
      || fail "$metainfo does not launch $program.desktop"
  fi
done
# The editor's entry starts the installed editor, which finds the programs
# beside it.
entry="$root/usr/share/applications/quizeditor.desktop"
if [ -f "$entry" ]; then
  grep -qx "Exec=/usr/bin/quizeditor" "$entry" || fail "quizeditor entry: Exec"
  grep -q "^Path=" "$entry" && fail "quizeditor entry has a Path"
  report=$(desktop-file-validate "$entry" 2>&1) || true
  [ -z "$report" ] || fail "desktop-file-validate quizeditor.desktop: $report"
fi
metainfo=$(ls "$root"/usr/share/metainfo/*.quizeditor.metainfo.xml 2>/dev/null || true)
if [ -z "$metainfo" ]; then
  fail "package lacks /usr/share/metainfo/*.quizeditor.metainfo.xml"
else
  grep -qF '<launchable type="desktop-id">quizeditor.desktop</launchable>' "$metainfo" \
    || fail "$metainfo does not launch quizeditor.desktop"
fi
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  [ -f "$metainfo" ] || continue
  report=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) \
    || fail "appstreamcli validate $(basename "$metainfo"):"$'\n'"$report"
done

# Every page renders without a warning, at 80 columns, in a UTF-8 locale and
# in the plain C one.
pages=("$root"/usr/share/man/man1/*)
[ -f "${pages[0]}" ] || fail "package has no manual page"
for page in "${pages[@]}"; do
  [ -f "$page" ] || continue
  for locale in C.UTF-8 C; do
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) \
      || fail "man -l $(basename "$page") failed: $warnings"
    [ -z "$warnings" ] || fail "man -l $(basename "$page") in $locale:"$'\n'"$warnings"
  done
done

# An administrator's bank: seeded once into /var/lib from the sample, a
# change to it survives an upgrade to a rebuilt package of a higher version
# and a removal; a reinstallation keeps it too.
if $as_root; then
  bank="$root/var/lib/questionario/${programs[0]}"
  first=${tables[${programs[0]}]%% *}
  for program in "${programs[@]}"; do
    for table in ${tables[$program]}; do
      cmp -s "$root/var/lib/questionario/$program/$table" "$root/usr/share/questionario/$program/$table" \
        || fail "/var/lib/questionario/$program/$table is not the sample after installation"
    done
  done
  printf 'mudado pelo administrador' >>"$bank/$first"
  changed=$(sha256sum <"$bank/$first")
  survives() {
    [ -f "$bank/$first" ] && [ "$(sha256sum <"$bank/$first")" = "$changed" ] \
      || fail "the changed $first did not survive $1"
  }
  higher="$out/maior"
  dpkg-deb -R "$deb" "$higher"
  sed -i "s/^Version: .*/Version: $version.1/" "$higher/DEBIAN/control"
  # The newer package's sample differs too, as a new release's would.
  printf 'exemplo novo' >>"$higher/usr/share/questionario/${programs[0]}/$first"
  dpkg-deb --root-owner-group -b "$higher" "$out/maior.deb" >/dev/null
  dpkg_root --install "$out/maior.deb" || fail "upgrade:"$'\n'"$(cat "$out/dpkg.log")"
  survives "the upgrade"
  cmp -s "$root/usr/share/questionario/${programs[0]}/$first" \
    "$higher/usr/share/questionario/${programs[0]}/$first" || fail "the upgrade kept the old sample"
  dpkg_root --remove questionario || fail "dpkg --remove:"$'\n'"$(cat "$out/dpkg.log")"
  survives "the removal"
  dpkg_root --install "$deb" || fail "reinstall:"$'\n'"$(cat "$out/dpkg.log")"
  survives "a reinstallation"
  # Purged with the change, the changed table stays and nothing else.
  dpkg_root --purge questionario || fail "dpkg --purge:"$'\n'"$(cat "$out/dpkg.log")"
  survives "the purge"
  left=$(cd "$root" && find . -mindepth 1 -not -path "./var" -not -path "./var/lib" \
         -not -path "./var/lib/dpkg" -not -path "./var/lib/dpkg/*" \
         -not -path ./var/lib/questionario -not -path "./${bank#"$root"/}" \
         -not -path "./${bank#"$root"/}/$first")
  [ -z "$left" ] || fail "left after purge besides the changed bank: $left"
  rm -rf "$root/var/lib/questionario"
  dpkg_root --install "$deb" || fail "dpkg --install:"$'\n'"$(cat "$out/dpkg.log")"
fi

# Purged, the package leaves nothing behind but dpkg's own records.
if $as_root; then
  dpkg_root --purge questionario || fail "dpkg --purge:"$'\n'"$(cat "$out/dpkg.log")"
  left=$(cd "$root" && find . -mindepth 1 -not -path "./var" -not -path "./var/lib" \
         -not -path "./var/lib/dpkg" -not -path "./var/lib/dpkg/*")
  [ -z "$left" ] || fail "left after purge: $left"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in the package" >&2
  exit 1
fi
echo "Debian package $(basename "$deb"): lintian, appstreamcli, desktop-file-validate and man" \
     "find nothing; Depends: $depends"
