#!/usr/bin/env bash
# Set-up, build, run and test Morvane on Debian 12.
#   ./morvane.sh run      installs what is missing, builds, starts the program
#   ./morvane.sh test     installs what is missing, builds, runs every test and checks
#                         the desktop entry, the metainfo and the Debian package
#   ./morvane.sh package  installs what is missing, builds the Debian package
#   ./morvane.sh package-windows
#                         installs what is missing, cross-builds for Windows and makes
#                         the zip for Windows in build-win64
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$ROOT/build"
ASAN_BUILD="$ROOT/build-asan"
WIN64_BUILD="$ROOT/build-win64"
JOBS="$(nproc 2>/dev/null || echo 2)"

# What each command needs, and nothing more: building and running the program; the
# Debian package; the Windows cross build and its zip; and the tests, which need all of
# these and their own tools besides.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libpcre2-dev libicu-dev
                librsvg2-bin)
RUN_PACKAGES=(xvfb xauth fonts-ipafont-gothic qt6-translations-l10n)
PACKAGE_PACKAGES=(dpkg-dev file)
WINDOWS_PACKAGES=(cmake ninja-build g++ librsvg2-bin icoutils dpkg-dev
                  g++-mingw-w64-x86-64-posix mingw-w64)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev desktop-file-utils appstream lintian fusefat
               dosfstools locales man-db wine64 rename mmv
               qt6-base-private-dev)

# Installs the packages named that are not installed yet.
install_missing() {
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return
    fi
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These packages are missing and sudo is not available: ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure_and_build ON|OFF [build options]: with or without the tests and benchmarks.
configure_and_build() {
    local tests="$1"
    shift
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING="$tests" -DMORVANE_BUILD_BENCH="$tests"
    cmake --build "$BUILD" -j "$JOBS" "$@"
}

run_program() {
    configure_and_build OFF --target morvane
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display found: starting Morvane on a virtual display (xvfb-run)."
        exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/morvane"
    fi
    exec "$BUILD/morvane"
}

# Builds the .deb in the build folder; prints its path alone on standard output.
build_package() {
    configure_and_build "${1:-OFF}" >&2
    local log
    log="$(cd "$BUILD" && cpack -G DEB)" || { echo "$log" >&2; return 1; }
    echo "$log" >&2
    sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$log"
}

# configure_and_build_windows ON|OFF: with or without the tests run under Wine.
configure_and_build_windows() {
    # PCRE2 for Windows, from Debian's source package; kept once built.
    "$ROOT/cmake/windows-pcre2.sh" "$WIN64_BUILD"
    cmake -S "$ROOT" -B "$WIN64_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DBUILD_TESTING="$1"
    cmake --build "$WIN64_BUILD" -j "$JOBS"
}

# Builds the Windows zip in build-win64; prints its path alone on standard output.
build_windows_package() {
    configure_and_build_windows OFF >&2
    local log
    log="$(cd "$WIN64_BUILD" && cpack -G ZIP)" || { echo "$log" >&2; return 1; }
    echo "$log" >&2
    sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$log"
}

check_desktop_files() {
    echo "== Desktop entry and metainfo"
    desktop-file-validate "$ROOT"/packaging/*.desktop &&
        appstreamcli validate --no-net "$BUILD"/*.metainfo.xml
}

check_package() {
    echo "== Debian package and lintian"
    local deb
    deb="$(build_package ON)" &&
        lintian --fail-on error,warning "$deb" &&
        echo "lintian: no error, no warning on $(basename "$deb")"
}

run_tests() {
    configure_and_build ON
    local status=0
    echo "== All tests (the install label stages an installation and opens its help)"
    (cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS") || status=1
    check_desktop_files || status=1
    check_package || status=1

    echo "== Behaviour and platform tests with AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake -S "$ROOT" -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DMORVANE_SANITIZE=ON -DMORVANE_BUILD_QT=OFF -DMORVANE_BUILD_BENCH=OFF
    cmake --build "$ASAN_BUILD" -j "$JOBS"
    (cd "$ASAN_BUILD" && ctest --output-on-failure -j "$JOBS" -L "behaviour|platform") || status=1

    echo "== The core and its Windows tests, cross-built with MinGW-w64 and run under Wine"
    configure_and_build_windows ON
    # A fresh Wine prefix each time: nothing of an earlier run is carried over.
    rm -rf "$WIN64_BUILD/wineprefix"
    (cd "$WIN64_BUILD" && ctest --output-on-failure -L win32) || status=1
    return "$status"
}

case "${1:-}" in
    run)
        install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
        run_program
        ;;
    test)
        install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
            "${WINDOWS_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        run_tests
        ;;
    package)
        install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
        build_package
        ;;
    package-windows)
        install_missing "${WINDOWS_PACKAGES[@]}"
        build_windows_package
        ;;
    *)
        echo "usage: $0 run|test|package|package-windows" >&2
        exit 2
        ;;
esac
