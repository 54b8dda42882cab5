#!/usr/bin/env bash
# Builds both programs for 64-bit Windows on Debian, tests them under Wine, and packs them.
#   scripts/windows.sh [build]   Qt for MinGW-w64 (once, cached), GoogleTest, both programs, in
#                                build-windows/ (make windows)
#   scripts/windows.sh test      the same with the tests, then every test under wine64, in a Wine
#                                prefix of the build folder's own (make test-windows)
#   scripts/windows.sh qt        only Qt for MinGW-w64 into the cache
# JOBS (default: the cores, at most 6) limits the parallel jobs of every build step.
# Qt is built once into ${XDG_CACHE_HOME:-~/.cache}/novu-skin-tool/qt-mingw-<version>-<hash of
# its options>, and reused by every later run; removing that folder builds it again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
action="${1:-build}"
case "$action" in build | test | qt) ;; *)
  echo "usage: $0 [build|test|qt]" >&2
  exit 2
  ;;
esac

jobs="${JOBS:-$(nproc)}"
[ "$jobs" -le 6 ] || jobs=6
build="${BUILD_WINDOWS:-$root/build-windows}"
toolchain="$root/cmake/mingw-w64.cmake"
triple=x86_64-w64-mingw32
cache="${XDG_CACHE_HOME:-$HOME/.cache}/novu-skin-tool"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# --- Debian packages --------------------------------------------------------------------------
# The Linux build's own (the host Qt runs moc, rcc and uic), the cross compilers, Wine and NSIS.
"$root/scripts/install-deps.sh" --windows

# --- Qt for MinGW-w64, built once -------------------------------------------------------------
# The host's Qt runs the code generators, so the Windows Qt must be the same version.
qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/+.*//; s/-.*//')"
host_cmake_dir="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
# Widgets, Test and the Windows and offscreen platforms; what the programs never use is left
# out (sql, network, printing, xml, OpenGL, D-Bus). Debian's source lacks the tablet headers
# (wintab), and the host rcc's zstd compression is turned off for the project instead.
qt_options=(
  -release -shared -xplatform win32-g++ -device-option CROSS_COMPILE=${triple}-
  -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-zstd -no-icu -no-feature-tabletevent
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
  -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-xml
)
qt_hash="$( (
  printf '%s\n' "${qt_options[@]}"
  dpkg-query -W -f='${Version}\n' qt6-base-dev g++-mingw-w64-x86-64-posix
) | sha256sum | cut -c1-12)"
qt_prefix="$cache/qt-mingw-$qt_version-$qt_hash"

build_qt() {
  [ -f "$qt_prefix/.complete" ] && return 0
  local work="$cache/work-qt-$qt_version-$qt_hash"
  echo "Building Qt $qt_version for Windows into $qt_prefix (once; about $((1400 / jobs / 60 + 1)) minutes at -j$jobs)"
  rm -rf "$work" "$qt_prefix"
  mkdir -p "$work/src"
  fetch_qt_source "$work/src"
  local src
  src="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
  mkdir -p "$work/build"
  (
    cd "$work/build"
    "$src/configure" -prefix "$qt_prefix" "${qt_options[@]}" -- \
      -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
      -DFEATURE_system_zlib=OFF
    cmake --build . --parallel "$jobs"
    cmake --install .
  )
  # Qt's own dialogs and buttons in the user's language: Debian's translations are the same on
  # every system.
  mkdir -p "$qt_prefix/translations"
  cp /usr/share/qt6/translations/qt*_*.qm "$qt_prefix/translations/"
  touch "$qt_prefix/.complete"
  rm -rf "$work"
}

# Debian's qt6-base source, through a deb-src line added for this download and removed again.
fetch_qt_source() {
  local dest="$1" list=/etc/apt/sources.list.d/novu-skin-tool-qt6-src.sources
  # The binary lines' own mirror and suites, for sources only.
  local uris suites
  uris="$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)"
  suites="$(awk '/^Suites:/ { $1 = ""; print; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)"
  [ -n "$uris" ] || uris=http://deb.debian.org/debian
  [ -n "$suites" ] || suites="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  cleanup_src() {
    $sudo rm -f "$list"
    apt_get update -qq || true
  }
  trap cleanup_src EXIT
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uris" "$suites" | $sudo tee "$list" >/dev/null
  apt_get update -qq
  (cd "$dest" && apt-get source -qq "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)")
  cleanup_src
  trap - EXIT
}

build_qt
[ "$action" = qt ] && exit 0

# --- GoogleTest for MinGW-w64, from the source Debian's googletest package ships --------------
gtest_version="$(dpkg-query -W -f='${Version}' googletest)"
gtest_prefix="$cache/googletest-mingw-$gtest_version-$qt_hash"
if [ ! -f "$gtest_prefix/.complete" ]; then
  rm -rf "$gtest_prefix" "$gtest_prefix.build"
  cmake -S /usr/src/googletest -B "$gtest_prefix.build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$gtest_prefix.build" --parallel "$jobs"
  cmake --install "$gtest_prefix.build" >/dev/null
  rm -rf "$gtest_prefix.build"
  touch "$gtest_prefix/.complete"
fi

# --- Wine: a prefix of the build folder's own, and a command that runs a program in it ---------
# The programs find Qt's and MinGW's DLLs through WINEPATH and Qt's plugins through
# QT_PLUGIN_PATH; CMake runs the test programs through it to list their cases, and CTest to run
# them. wine64 lies beside Wine's libraries, not on PATH.
mkdir -p "$build"
wine_run="$build/wine-run"
mingw_runtime="$(dirname "$(${triple}-g++-posix -print-file-name=libstdc++-6.dll)")"
cat >"$wine_run" <<RUN
#!/bin/sh
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$qt_prefix/bin;$mingw_runtime;/usr/$triple/lib"
export QT_PLUGIN_PATH="$qt_prefix/plugins" QT_QPA_FONTDIR="Z:$build/fonts"
exec /usr/lib/wine/wine64 "\$@"
RUN
chmod +x "$wine_run"
if [ ! -f "$build/wine/system.reg" ]; then
  echo "Making the Wine prefix $build/wine"
  "$wine_run" wineboot --init >/dev/null 2>&1
fi
# The fonts the tests draw in, as on Linux DejaVu and IPA Gothic: Qt's offscreen platform reads
# the fonts of one folder (QT_QPA_FONTDIR), the Windows platform those Windows keeps.
mkdir -p "$build/fonts"
cp -u /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/opentype/ipafont-gothic/*.ttf "$build/fonts/"
cp -u "$build"/fonts/*.ttf "$build/wine/drive_c/windows/Fonts/"

# --- both programs and the tests ---------------------------------------------------------------
# The host rcc compresses with zstd, which this Qt cannot read.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
  -DCMAKE_AUTORCC_OPTIONS=--no-zstd -DCMAKE_CROSSCOMPILING_EMULATOR="$wine_run" -DBUILD_TESTING=ON -DNOVU_BENCH=OFF ${CMAKE_FLAGS:-} >/dev/null
if [ "$action" = build ]; then
  cmake --build "$build" --parallel "$jobs" --target novu-skin-tool novu-skin novu-skin-pictures
  exit 0
fi
cmake --build "$build" --parallel "$jobs"

# --- the tests under Wine ------------------------------------------------------------------------
# CTest runs each case through wine-run (the emulator CMake was given), the window's on Qt's
# offscreen platform. Cases of what only one system has are skipped by name, with the reason.
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 300
