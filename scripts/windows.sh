#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the programs for 64-bit Windows on Debian and tests them under Wine.
#
#   scripts/windows.sh [all|qt|build|test|qt-cached]     (all by default)
#
#   qt     build Qt for Windows from Debian's qtbase source package, once, into
#          the cache folder (nothing is done when it is already there)
#   build  qt, then cross-build the project, deploy the program folders, make
#          their .zip files and the installer
#   test   build, then run every Windows test under Wine (all does the same)
#   qt-cached  exit 0 when the Windows Qt is already in the cache folder
#
# WINDOWS_CACHE_DIR   where the Windows Qt, GoogleTest, libxml2, cmark, zlib
#                     and libzip are kept between runs
#                     (default ${XDG_CACHE_HOME:-$HOME/.cache}/questionario-windows)
# WINDOWS_BUILD_DIR   the project's Windows build tree (default build/windows)
# QUESTIONARIO_CERTIFICADO, QUESTIONARIO_CERTIFICADO_SENHA, QUESTIONARIO_CARIMBO
#                     sign every deployed .exe and the installer with this
#                     certificate (scripts/assinar.sh). Without one, the test
#                     stage signs with a throw-away self-signed certificate,
#                     to test signing; build leaves the programs unsigned.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

stage=${1:-all}
case "$stage" in
  all|qt|build|test|qt-cached) ;;
  *) echo "Unknown stage '$stage': choose all, qt, build or test." >&2; exit 2 ;;
esac

cache_dir=${WINDOWS_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/questionario-windows}
build_dir=${WINDOWS_BUILD_DIR:-$project_root/build/windows}
toolchain="$project_root/cmake/mingw-w64-x86_64.cmake"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo "$@"
  else
    echo "This step needs root: $*" >&2
    exit 1
  fi
}

# The host's Qt version decides the source package: a cross-built Qt must be
# the same version as the host tools (moc, rcc, uic) it uses.
host_qt_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev
}

# apt-get source needs a deb-src entry. When the machine has none for qtbase,
# one is added beside the existing Debian entries, for the same mirror and
# suites; a second run finds it and changes nothing.
ensure_source_entry() {
  if apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
    return 0
  fi
  local list=/etc/apt/sources.list.d/questionario-deb-src.sources
  if [ ! -f "$list" ]; then
    local codename uri
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    # The mirror of the first active Debian entry, in either format.
    uri=$( { sed -n -E 's/^URIs:[[:space:]]*([^[:space:]]+).*/\1/p' \
               /etc/apt/sources.list.d/*.sources 2>/dev/null
             sed -n -E 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/\2/p' \
               /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null
           } | grep '/debian/\?$' | head -n 1 || true)
    uri=${uri:-http://deb.debian.org/debian}
    echo "Adding a deb-src entry for $uri $codename (for apt-get source)"
    as_root tee "$list" >/dev/null <<EOF
Types: deb-src
URIs: $uri
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  as_root apt-get update -qq
  if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
    echo "apt-get cannot find the source package qt6-base, even with $list;" \
         "check its mirror and suites." >&2
    exit 1
  fi
}

qt_prefix() { echo "$cache_dir/qt-$(host_qt_version)-mingw64"; }

build_qt() {
  local prefix version work started
  prefix=$(qt_prefix)
  version=$(host_qt_version)
  if [ -f "$prefix/.complete" ]; then
    echo "== Qt $version for Windows: cached in $prefix"
    return 0
  fi
  started=$(date +%s)
  echo "== Qt $version for Windows: building into $prefix (once; several minutes)"
  ensure_source_entry
  work="$cache_dir/qtbase-src"
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  (cd "$work" && apt-get source -qq "qt6-base=$version" >/dev/null)
  local src
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  [ -n "$src" ] || { echo "apt-get source left no qt6-base folder in $work" >&2; exit 1; }
  # Debian's tarball leaves out the wintab headers that tablet input needs.
  cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DBUILD_SHARED_LIBS=ON \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON \
    >"$work/configure.log" 2>&1 \
    || { tail -n 40 "$work/configure.log" >&2; exit 1; }
  cmake --build "$work/build" --parallel "$(jobs)" >"$work/build.log" 2>&1 \
    || { tail -n 40 "$work/build.log" >&2; exit 1; }
  cmake --install "$work/build" --strip >"$work/install.log" 2>&1 \
    || { tail -n 40 "$work/install.log" >&2; exit 1; }
  touch "$prefix/.complete"
  rm -rf "$work"
  echo "== Qt $version for Windows: built in $(( $(date +%s) - started )) s"
}

gtest_prefix() { echo "$cache_dir/googletest-$(dpkg-query -W -f='${Version}' googletest)-mingw64"; }

# GoogleTest from Debian's googletest sources, built as C++20 like the project.
build_googletest() {
  local prefix work
  prefix=$(gtest_prefix)
  [ -f "$prefix/.complete" ] && return 0
  echo "== GoogleTest for Windows: building into $prefix"
  work="$cache_dir/googletest-build"
  rm -rf "$work" "$prefix"
  cmake -S /usr/src/googletest -B "$work" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_STANDARD=20 -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF >"$cache_dir/googletest.log" 2>&1 \
    && cmake --build "$work" --parallel "$(jobs)" >>"$cache_dir/googletest.log" 2>&1 \
    && cmake --install "$work" >>"$cache_dir/googletest.log" 2>&1 \
    || { tail -n 40 "$cache_dir/googletest.log" >&2; exit 1; }
  touch "$prefix/.complete"
  rm -rf "$work"
}

# The libraries the bank tool uses (libxml2, cmark, libzip and its zlib),
# static, from Debian's source packages of the versions the host has, into
# one prefix.
deps_prefix() { echo "$cache_dir/libraries-mingw64"; }

# build_source_library SOURCE_PACKAGE HOST_PACKAGE [cmake options...]
# build_source_library SOURCE_PACKAGE HOST_PACKAGE --configure [options...]
# The second form runs the source's own configure script for the MinGW target
# and its make, for a library whose CMake build cannot leave out a DLL.
build_source_library() {
  local package=$1 host_package=$2 version prefix work src
  shift 2
  # The source's version: a binary rebuild (+b1) has no source package of its own.
  version=$(dpkg-query -W -f='${source:Version}' "$host_package")
  prefix=$(deps_prefix)
  [ -f "$prefix/.complete-$package-$version" ] && return 0
  echo "== $package $version for Windows: building into $prefix"
  ensure_source_entry
  work="$cache_dir/$package-src"
  rm -rf "$work"
  mkdir -p "$work" "$prefix"
  (cd "$work" && apt-get source -qq "$package=$version" >/dev/null 2>&1) \
    || { echo "apt-get source $package=$version failed" >&2; exit 1; }
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  if [ "${1:-}" = --configure ]; then
    shift
    (cd "$src" && CHOST=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
       ./configure --prefix="$prefix" "$@" && make -j"$(jobs)" && make install) \
      >"$work/build.log" 2>&1 \
      || { tail -n 40 "$work/build.log" >&2; exit 1; }
  else
    cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" \
      >"$work/build.log" 2>&1 \
      && cmake --build "$work/build" --parallel "$(jobs)" >>"$work/build.log" 2>&1 \
      && cmake --install "$work/build" >>"$work/build.log" 2>&1 \
      || { tail -n 40 "$work/build.log" >&2; exit 1; }
  fi
  touch "$prefix/.complete-$package-$version"
  rm -rf "$work"
}

build_libraries() {
  local prefix
  prefix=$(deps_prefix)
  build_source_library libxml2 libxml2-dev -DBUILD_SHARED_LIBS=OFF \
    -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_LZMA=OFF \
    -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_TESTS=OFF \
    -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF
  build_source_library cmark libcmark-dev -DCMARK_TESTS=OFF -DCMARK_SHARED=OFF \
    -DCMARK_STATIC=ON
  # zlib's CMake build always makes the DLL as well, from a resource file
  # Debian's source leaves out; its configure script makes libz.a alone.
  build_source_library zlib zlib1g-dev --configure --static
  # libzip reads .xlsx and .ods: deflate only (no encryption, no other
  # compressors), linked with that very zlib file.
  build_source_library libzip libzip-dev -DBUILD_SHARED_LIBS=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF \
    -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

# qt-cached: exits 0 when the Windows Qt of the host's version is in the cache.
if [ "$stage" = qt-cached ]; then
  ensure_packages
  [ -f "$(qt_prefix)/.complete" ]
  exit
fi

ensure_packages windows
build_qt
[ "$stage" = qt ] && exit 0
build_googletest
build_libraries

qt=$(qt_prefix)
gtest=$(gtest_prefix)
libraries=$(deps_prefix)
mingw_runtime=(/usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
wine_prefix="$build_dir/wine"
emulator="$project_root/cmake/wine-run.sh;--prefix;$wine_prefix;--dlls;$qt/bin"
for dir in "${mingw_runtime[@]}"; do emulator+=";--dlls;$dir"; done

echo "== Windows build in ${build_dir#$project_root/}"
cmake -S "$project_root" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_PREFIX_PATH="$qt;$gtest;$libraries" \
  -DCMAKE_FIND_ROOT_PATH="$qt;$gtest;$libraries" \
  -DCMAKE_FIND_PACKAGE_PREFER_CONFIG=ON \
  -DQUESTIONARIO_PXLIB=OFF \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
  -DQUESTIONARIO_WARNINGS_AS_ERRORS=ON \
  -DQUESTIONARIO_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(jobs)"

# ---------------------------------------------------------------------------
# Deployment: a folder per program that runs where it is unpacked (the
# program, the bank tool, the DLLs they import, the platform plugin, the
# bank beside them), its .zip, and the installer of both programs.
objdump=x86_64-w64-mingw32-objdump
dll_dirs=("$qt/bin" "${mingw_runtime[@]}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
deploy_dir="$build_dir/deploy"

# copy_imports FILE DEST: copies into DEST the DLLs FILE imports that are not
# the system's, following their imports in turn.
copy_imports() {
  local file=$1 dest=$2 dll dir
  for dll in $("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
    [ -e "$dest/$dll" ] && continue
    for dir in "${dll_dirs[@]}"; do
      if [ -f "$dir/$dll" ]; then
        x86_64-w64-mingw32-strip --strip-unneeded -o "$dest/$dll" "$dir/$dll"
        copy_imports "$dest/$dll" "$dest"
        break
      fi
    done
  done
}

# stage_programs DEST PROGRAM...: the programs (stripped), the bank tool, the
# editor and every profile's preview drawer (<profile>-previa.exe, which the
# editor's preview runs: the editor opens a bank of either program, whichever
# folder it came with), the platform plugins (Windows', and the offscreen
# one the preview draws on), the style plugin that gives the editor the
# system's look, every DLL they need, and the licence.
stage_programs() {
  local dest=$1 program plugin
  shift
  mkdir -p "$dest/platforms" "$dest/styles"
  for program in "$@" quizbanco quizeditor; do
    x86_64-w64-mingw32-strip -o "$dest/$program.exe" "$build_dir/$program.exe"
    copy_imports "$dest/$program.exe" "$dest"
  done
  for program in "${perfis[@]}"; do
    x86_64-w64-mingw32-strip -o "$dest/$program-previa.exe" \
      "$build_dir/tools/editor/$program-previa.exe"
    copy_imports "$dest/$program-previa.exe" "$dest"
  done
  for plugin in platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll; do
    x86_64-w64-mingw32-strip --strip-unneeded -o "$dest/$plugin" "$qt/plugins/$plugin"
    copy_imports "$dest/$plugin" "$dest"
  done
  cp "$project_root/LICENSE" "$dest/LICENSE.txt"
}

# stage_bank PROGRAM DEST: the program's sample bank, read-only.
stage_bank() {
  mkdir -p "$2"
  cp "$build_dir/banks/$1/"* "$2/"
  chmod a-w "$2/"*
}

# The profiles are the folders of profiles/ with an Ajustes.cmake, as the
# build finds them; ajuste PROFILE SETTING reads one of its settings.
perfis=()
for f in "$project_root"/profiles/*/Ajustes.cmake; do
  p=${f%/Ajustes.cmake}
  perfis+=("${p##*/}")
done
ajuste() {
  sed -n "s/^set($2 \"\(.*\)\")\$/\1/p" "$project_root/profiles/$1/Ajustes.cmake"
}

# Signing: the publisher's certificate from the environment or, for the
# tests, a throw-away one made here (never kept in the source tree).
if [ -z "${QUESTIONARIO_CERTIFICADO:-}" ] && [ "$stage" != build ]; then
  certificates="$build_dir/certificado-teste"
  rm -rf "$certificates"
  mkdir -p "$certificates"
  QUESTIONARIO_CERTIFICADO_SENHA=$(openssl rand -hex 16)
  export QUESTIONARIO_CERTIFICADO_SENHA
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$certificates/chave.pem" \
    -out "$certificates/certificado.pem" -days 2 -subj "/CN=Questionario (teste)" \
    -addext "extendedKeyUsage=codeSigning" 2>/dev/null
  openssl pkcs12 -export -inkey "$certificates/chave.pem" -in "$certificates/certificado.pem" \
    -out "$certificates/certificado.p12" -passout env:QUESTIONARIO_CERTIFICADO_SENHA
  rm -f "$certificates/chave.pem"
  export QUESTIONARIO_CERTIFICADO="$certificates/certificado.p12"
  export QUESTIONARIO_CERTIFICADO_CA="$certificates/certificado.pem"
  echo "Signing with a throw-away self-signed certificate, for the tests only"
fi
sign() {
  [ -n "${QUESTIONARIO_CERTIFICADO:-}" ] || return 0
  "$project_root/scripts/assinar.sh" "$@"
}
nsis_signing=()
[ -n "${QUESTIONARIO_CERTIFICADO:-}" ] && nsis_signing=(-DASSINAR="$project_root/scripts/assinar.sh")

echo "== Deployed folders, .zip files and the installer in ${deploy_dir#$project_root/}"
chmod -R u+w "$deploy_dir" 2>/dev/null || true
rm -rf "$deploy_dir"
mkdir -p "$deploy_dir"
for program in "${perfis[@]}"; do
  name=$(ajuste "$program" PERFIL_NOME)
  stage_programs "$deploy_dir/$name" "$program"
  stage_bank "$program" "$deploy_dir/$name"
  sign "$deploy_dir/$name"/*.exe
  sed -e "/SPDX-License-Identifier/d" -e "s|@NOME@|$name|g" -e "s|@PROGRAMA@|$program|g" \
      -e "s|@PERGUNTAS@|$(ajuste "$program" PERFIL_TABELA_PERGUNTAS)|g" \
      -e "s|@ALTERNATIVAS@|$(ajuste "$program" PERFIL_TABELA_ALTERNATIVAS)|g" \
      -e "s|@VERSAO@|$version|g" -e 's/$/\r/' \
      "$project_root/packaging/windows/LEIAME.txt.in" >"$deploy_dir/$name/LEIAME.txt"
  (cd "$deploy_dir" && zip -qr -X "$name-$version-windows-x64.zip" "$name")
done

# The installer keeps the sample banks in Exemplos\<Name> of the program
# folder and copies them into the bank folder only where it has none.
staged="$deploy_dir/instalador"
lists="$deploy_dir/instalador-listas"
stage_programs "$staged" "${perfis[@]}"
sign "$staged"/*.exe
for program in "${perfis[@]}"; do
  stage_bank "$program" "$staged/Exemplos/$(ajuste "$program" PERFIL_NOME)"
done
mkdir -p "$lists"
# One line per profile for the installer's per-profile macros.
for program in "${perfis[@]}"; do
  printf '!insertmacro ${POR_PERFIL} "%s" "%s" "%s" "%s" "%s"\n' "$program" \
    "$(ajuste "$program" PERFIL_NOME)" "$(ajuste "$program" PERFIL_TABELA_PERGUNTAS)" \
    "$(ajuste "$program" PERFIL_TABELA_ALTERNATIVAS)" \
    "$(ajuste "$program" PERFIL_ATALHO_COMENTARIO)"
done >"$lists/perfis.nsh"
# The installer's file lists, from the staged tree: every folder made and
# every file installed, and the same removed in reverse order.
(
  cd "$staged"
  windows() { sed 's|/|\\|g'; }
  {
    find . -mindepth 1 -type d | sort | sed 's|^\./||' | windows \
      | while read -r d; do echo "CreateDirectory \"\$INSTDIR\\$d\""; done
    find . -type f | sort | sed 's|^\./||' | while read -r f; do
      dir=$(dirname "$f")
      w=$(windows <<<"$f")
      if [ "$dir" = . ]; then echo 'SetOutPath "$INSTDIR"'; else
        echo "SetOutPath \"\$INSTDIR\\$(windows <<<"$dir")\""; fi
      echo "File \"\${ORIGEM}\\$w\""
    done
  } >"$lists/arquivos.nsh"
  {
    find . -type f | sort | sed 's|^\./||' | windows | while read -r f; do
      echo "SetFileAttributes \"\$INSTDIR\\$f\" NORMAL"
      echo "Delete \"\$INSTDIR\\$f\""
    done
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||' | windows \
      | while read -r d; do echo "RMDir \"\$INSTDIR\\$d\""; done
  } >"$lists/remocao.nsh"
  find Exemplos -type f | sort | windows \
    | while read -r f; do echo "SetFileAttributes \"\$INSTDIR\\$f\" READONLY"; done \
    >"$lists/somente_leitura.nsh"
)
installer="$deploy_dir/Questionario-$version-windows-x64-setup.exe"
makensis -V2 "${nsis_signing[@]}" -DVERSAO="$version" -DORIGEM="$staged" -DLISTAS="$lists" \
  -DLICENCA="$project_root/LICENSE" -DICONE="$build_dir/packaging/mainicon.ico" \
  -DSAIDA="$installer" "$project_root/packaging/windows/questionario.nsi"
# The same installer with an older version number, outside the deployed
# folder: the Wine run upgrades over it.
older="$build_dir/instalador-anterior/Questionario-0.0.1-windows-x64-setup.exe"
mkdir -p "${older%/*}"
makensis -V2 "${nsis_signing[@]}" -DVERSAO=0.0.1 -DORIGEM="$staged" -DLISTAS="$lists" \
  -DLICENCA="$project_root/LICENSE" -DICONE="$build_dir/packaging/mainicon.ico" \
  -DSAIDA="$older" "$project_root/packaging/windows/questionario.nsi"
echo "installer: $(du -k "$installer" | cut -f1) KiB;" \
     "deployed Kestrova folder: $(du -sk "$deploy_dir/Kestrova" | cut -f1) KiB," \
     "its .zip: $(du -k "$deploy_dir/Kestrova-$version-windows-x64.zip" | cut -f1) KiB"
[ "$stage" = build ] && exit 0

# ---------------------------------------------------------------------------
# Tests under Wine. The persistent server of the build's prefix is ended when
# the tests are over.
stop_wineserver() { WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true; }
trap stop_wineserver EXIT

echo "== Windows tests under Wine"
# Left out: two checks of GBK (code page 936) bytes that the C library's iconv
# refuses; Windows' own conversion, which the reader uses there, maps them to
# characters of its own.
windows_differences='ChineseHoles|^pxdump_double_byte$'
echo "Left out under Windows: $windows_differences (Windows' own code page 936 table)"
# A test that fails is run once more before it counts as failed: under load
# Wine now and then loses a process start. A real fault fails both times.
status=0
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(jobs)" --repeat until-pass:2 \
  -E "$windows_differences" || status=1

# The programs, the installer and pxdump.exe from outside, on Xvfb; pxdump.exe
# is compared with the Linux pxdump of the plain build.
echo "== Windows programs and installer under Wine on Xvfb"
(cd "$project_root" && cmake --preset release >/dev/null && cmake --build --preset release \
   --target pxdump quizbanco --parallel "$(jobs)" >/dev/null)
bash "$project_root/tests/windows/wine_e2e.sh" "$build_dir" \
  "$project_root/build/release/tools/pxdump/pxdump" || status=1
exit $status
