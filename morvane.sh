#!/usr/bin/env bash
# Set-up, build, run and test Morvane on Debian 12.
#   ./morvane.sh run    installs what is missing, builds, starts the program
#   ./morvane.sh test   installs what is missing, builds, runs every test
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$ROOT/build"
ASAN_BUILD="$ROOT/build-asan"
JOBS="$(nproc 2>/dev/null || echo 2)"

PACKAGES=(cmake ninja-build g++ qt6-base-dev libgtest-dev libbenchmark-dev
          xvfb xauth fonts-ipafont-gothic qt6-translations-l10n)

install_missing() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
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

configure_and_build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$BUILD" -j "$JOBS" "$@"
}

run_program() {
    configure_and_build --target morvane
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display found: starting Morvane on a virtual display (xvfb-run)."
        exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/morvane"
    fi
    exec "$BUILD/morvane"
}

run_tests() {
    configure_and_build
    local status=0
    echo "== All tests"
    (cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS") || status=1

    echo "== Behaviour and platform tests with AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake -S "$ROOT" -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DMORVANE_SANITIZE=ON -DMORVANE_BUILD_QT=OFF -DMORVANE_BUILD_BENCH=OFF
    cmake --build "$ASAN_BUILD" -j "$JOBS"
    (cd "$ASAN_BUILD" && ctest --output-on-failure -j "$JOBS" -L "behaviour|platform") || status=1
    return "$status"
}

case "${1:-}" in
    run)
        install_missing
        run_program
        ;;
    test)
        install_missing
        run_tests
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
