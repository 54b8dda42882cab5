#!/usr/bin/env bash
# Builds both programs for 64-bit Windows on Debian, tests them under Wine, and packs them.
#   scripts/windows.sh [build]   Qt for MinGW-w64 (once, cached), GoogleTest, both programs, in
#                                build-windows/ (make windows)
#   scripts/windows.sh test      the same with the tests, then every test under wine64, in a Wine
#                                prefix of the build folder's own (make test-windows)
#   scripts/windows.sh package   the same as build, then the portable zip and the installer in
#                                build-windows/ (make windows-package)
#   scripts/windows.sh qt        only Qt for MinGW-w64 into the cache
# JOBS (default: the cores, at most 6) limits the parallel jobs of every build step.
# Qt is built once into ${XDG_CACHE_HOME:-~/.cache}/novu-skin-tool/qt-mingw-<version>-<hash of
# its options>, and reused by every later run; removing that folder builds it again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
action="${1:-build}"
case "$action" in build | test | package | qt) ;; *)
  echo "usage: $0 [build|test|package|qt]" >&2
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
#!/usr/bin/env bash
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$qt_prefix/bin;$mingw_runtime;/usr/$triple/lib"
export QT_PLUGIN_PATH="Z:$qt_prefix/plugins" QT_QPA_FONTDIR="Z:$build/fonts"
# Wine keeps QT_* from Windows programs (as it keeps PATH): it hands them WINEQT_* instead.
for name in \$(compgen -e | grep '^QT_'); do export "WINE\$name=\${!name}"; done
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

# --- the portable zip and the installer ---------------------------------------------------------
# One folder holds what the programs need: the two programs and the picture module, Qt's DLLs
# and the plugins the window loads (the Windows platform and style, offscreen for scripts, the
# image formats), Qt's translations, the MinGW runtime, qt.conf, the readme and the licences. The
# zip has it all beside the programs (a portable copy keeps its files in its own folder); the
# installer puts the programs in bin\ and the readme in share\doc\novu-skin-tool\, the layout by
# which an installed copy knows itself and keeps the user's files in %APPDATA%\novu-skin-tool.
package() {
  local version stage name
  version="$(sed -n 's/^project(novu-skin-tool VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
  name="novu-skin-tool-$version-windows-x64"
  stage="$build/package/$name"
  rm -rf "$build/package"
  mkdir -p "$stage/plugins/platforms" "$stage/plugins/styles" "$stage/plugins/imageformats" \
    "$stage/translations" "$stage/licences"
  cp "$build/app/novu-skin-tool.exe" "$build/cli/novu-skin.exe" "$build/cli/novu-skin-pictures.dll" "$stage/"
  cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
  cp "$mingw_runtime"/{libstdc++-6,libgcc_s_seh-1}.dll "/usr/$triple/lib/libwinpthread-1.dll" "$stage/"
  cp "$qt_prefix"/plugins/platforms/{qwindows,qoffscreen}.dll "$stage/plugins/platforms/"
  cp "$qt_prefix"/plugins/styles/qwindowsvistastyle.dll "$stage/plugins/styles/"
  cp "$qt_prefix"/plugins/imageformats/*.dll "$stage/plugins/imageformats/"
  cp "$qt_prefix"/translations/{qt,qtbase}_*.qm "$stage/translations/"
  cp "$root/packaging/windows/qt.conf" "$stage/"
  cp "$build/app/readme.txt" "$stage/"
  cp "$root/LICENSE" "$stage/licences/novu-skin-tool.txt"
  cp /usr/share/doc/libqt6core6/copyright "$stage/licences/Qt.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/MinGW-w64-GCC-runtime.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/MinGW-w64-winpthreads.txt"
  ${triple}-strip --strip-debug "$stage"/*.exe "$stage"/*.dll "$stage"/plugins/*/*.dll
  # Every DLL a program or plugin imports that is not Windows' own (Qt's, MinGW's) is in the folder.
  local missing=""
  for module in "$stage"/*.exe "$stage"/*.dll "$stage"/plugins/*/*.dll; do
    for dll in $(${triple}-objdump -p "$module" | sed -n 's/^\s*DLL Name: //p'); do
      case "$dll" in Qt6*.dll | lib*.dll | zlib1.dll | novu*.dll)
        [ -f "$stage/$dll" ] || missing="$missing $(basename "$module"):$dll" ;;
      esac
    done
  done
  if [ -n "$missing" ]; then
    echo "DLLs missing from the package:$missing" >&2
    exit 1
  fi

  (cd "$build/package" && rm -f "$build/$name.zip" && zip -qr9 "$build/$name.zip" "$name")

  # The installer's layout, and its lists of files to install and to remove again.
  local tree="$build/package/installer"
  mkdir -p "$tree/bin" "$tree/share/doc/novu-skin-tool"
  cp -r "$stage"/. "$tree/bin/"
  mv "$tree/bin/readme.txt" "$tree/bin/licences" "$tree/share/doc/novu-skin-tool/"
  (
    cd "$tree"
    find . -type d | sed 's|^\.||; s|/|\\|g' | while read -r dir; do
      echo "SetOutPath \"\$INSTDIR$dir\""
      find ".${dir//\\//}" -maxdepth 1 -type f | sed 's|^\./||; s|/|\\|g' | while read -r file; do
        echo "File \"$tree/${file//\\//}\""
      done
    done >"$build/package/install-files.nsh"
    {
      find . -type f | sed 's|^\./||; s|/|\\|g' | while read -r file; do echo "Delete \"\$INSTDIR\\$file\""; done
      find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g' | while read -r dir; do echo "RMDir \"\$INSTDIR\\$dir\""; done
    } >"$build/package/uninstall-files.nsh"
  )
  makensis -V2 -DVERSION="$version" -DLISTS="$build/package" -DOUTFILE="$build/$name-setup.exe" \
    "$root/packaging/windows/installer.nsi"
  ls -l "$build/$name.zip" "$build/$name-setup.exe"
  check_package "$name"
}

# Both packages in a Wine prefix of their own: the installer installs silently into Program
# Files with its Start-menu entry, the installed programs run and keep the user's files in
# %APPDATA%, the uninstaller removes all it installed and leaves those; the zip's programs run
# from wherever it is unpacked.
check_package() {
  local name="$1" prefix="$build/wine-package"
  local wine=(env WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" /usr/lib/wine/wine64)
  local installed="$prefix/drive_c/Program Files/NOVU skin builder"
  local user="$prefix/drive_c/users/$(id -un)/AppData/Roaming/novu-skin-tool"
  fail() {
    echo "package check: $*" >&2
    exit 1
  }
  rm -rf "$prefix"
  "${wine[@]}" wineboot --init >/dev/null 2>&1
  "${wine[@]}" "$build/$name-setup.exe" /S
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
  [ -f "$installed/bin/novu-skin-tool.exe" ] || fail "nothing installed into Program Files"
  [ -f "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/NOVU skin builder/NOVU skin builder.lnk" ] ||
    fail "no Start-menu entry"
  "${wine[@]}" 'C:\Program Files\NOVU skin builder\bin\novu-skin.exe' --version | grep -q "^novu-skin .* $version" ||
    fail "the installed novu-skin does not run"
  # The window on the offscreen platform for a few seconds: it makes the user's folder.
  QT_QPA_PLATFORM=offscreen timeout 15 "${wine[@]}" 'C:\Program Files\NOVU skin builder\bin\novu-skin-tool.exe' || true
  [ -d "$user" ] || fail "the installed window made no folder in %APPDATA%"
  [ ! -e "$installed/bin/tavi.ini" ] || fail "the installed window wrote beside itself"
  echo "a skin of the user's" >"$user/mine.txt"
  "${wine[@]}" 'C:\Program Files\NOVU skin builder\uninstall.exe' /S
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
  sleep 2 # the uninstaller runs on from a copy of itself
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
  [ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -3 | tr '\n' ' ')"
  [ -f "$user/mine.txt" ] || fail "the uninstaller removed the user's files"

  local portable="$prefix/drive_c/portable"
  mkdir -p "$portable"
  (cd "$portable" && unzip -q "$build/$name.zip")
  cp "$root/tests/data/corpus/bmp/g/pal8.bmp" "$portable/絵.bmp"
  (cd "$portable" && "${wine[@]}" "$name/novu-skin.exe" probe "絵.bmp") | grep -q "127 x 64" ||
    fail "the portable novu-skin does not load a picture"
  echo "package check: the installer installs, runs and uninstalls, and the zip runs, under Wine"
}

# --- both programs and the tests ---------------------------------------------------------------
# The host rcc compresses with zstd, which this Qt cannot read.
# The Linux novu-skin, with which the tests compare the Windows one's files.
linux_build="$root/build"
if [ "$action" = test ]; then
  cmake -S "$root" -B "$linux_build" $([ -f "$linux_build/CMakeCache.txt" ] || echo -DBUILD_TESTING=OFF) >/dev/null
  cmake --build "$linux_build" --parallel "$jobs" --target novu-skin novu-skin-pictures
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DNOVU_LINUX_NOVU_SKIN="$linux_build/cli/novu-skin" \
  -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
  -DCMAKE_AUTORCC_OPTIONS=--no-zstd -DCMAKE_CROSSCOMPILING_EMULATOR="$wine_run" -DBUILD_TESTING=ON -DNOVU_BENCH=OFF ${CMAKE_FLAGS:-} >/dev/null
if [ "$action" != test ]; then
  cmake --build "$build" --parallel "$jobs" --target novu-skin-tool novu-skin novu-skin-pictures
  [ "$action" = build ] && exit 0
  package
  exit 0
fi
cmake --build "$build" --parallel "$jobs"

# --- the tests under Wine ------------------------------------------------------------------------
# CTest runs each case through wine-run (the emulator CMake was given), the window's on Qt's
# offscreen platform. Cases of what only one system has are skipped by name, with the reason.
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 300
