#!/usr/bin/env bash
# Installs the Debian packages the skin builder needs, and does nothing when all are present, so
# the Makefile can call it every time.
#   scripts/install-deps.sh          what building and running the program need (make, make run)
#   scripts/install-deps.sh --package  also what the Debian package needs (make package)
#   scripts/install-deps.sh --windows  also what the Windows build, its tests under Wine and its
#                                    packages need (scripts/windows.sh: make windows ...)
#   scripts/install-deps.sh --test   also what the tests, the sanitizer build, fuzzing, the
#                                    screenshots and the checks of the installed files and the
#                                    package need (make test, CI)
set -euo pipefail

# Building and running (Qt's own dialogs take their texts in the user's language from
# qt6-translations-l10n; the programs' own translations are made by lrelease, from qt6-l10n-tools,
# through CMake's Qt6LinguistTools in qt6-tools-dev; the window loads the font configuration with
# fontconfig's own library).
packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  libfontconfig-dev
  fonts-ipafont-gothic
  xdg-utils
)
# Tests (GoogleTest, Qt Test is in qt6-base-dev), benchmarks, sanitizer runtimes, clang for the
# fuzzers, Xvfb for screenshots, the validators of the installed files and lintian for the package,
# man-db for the man pages' check, and clang-format (Debian's, whose version the check is pinned to).
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth
  # The only fonts the tests see (tests/fonts.conf.in) besides the Japanese one above: the
  # metafile text tests draw Latin, Greek, Cyrillic, Hebrew and Arabic in DejaVu, its slanted and
  # narrow faces included.
  fonts-dejavu-core fonts-dejavu-extra
  desktop-file-utils appstream lintian
  man-db clang-format
)
# The package: its dependencies are found by dpkg-shlibdeps.
package_packages=(dpkg-dev)
# Windows: the cross compilers (posix threads, which std::thread and Qt need), ninja and apt-get
# source's dpkg-source for Qt's own build, GoogleTest's source, Wine (wine64 runs the programs),
# NSIS for the installer and zip for the portable copy.
windows_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  ninja-build dpkg-dev googletest
  wine wine64
  nsis zip
)

case "${1:-}" in
  --test) packages+=("${test_packages[@]}" "${package_packages[@]}") ;;
  --package) packages+=("${package_packages[@]}") ;;
  --windows) packages+=("${test_packages[@]}" "${package_packages[@]}" "${windows_packages[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--test|--package|--windows]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Another install (unattended upgrades, a second terminal) may hold the package manager's lock:
# wait for it instead of failing.
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
