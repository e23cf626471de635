#!/usr/bin/env bash
# Shared by run.sh and test.sh: install the Debian packages that are missing, then configure and
# build. Nothing is downloaded but Debian packages.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config clang-format clazy
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libsqlite3-dev sqlite3 libcrypt-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    poppler-utils cups-client fonts-liberation2 fonts-crosextra-carlito fonts-dejavu-core
    qt6-translations-l10n locales
    libreoffice-calc libreoffice-l10n-fr python3-uno
    xvfb openbox x11-utils libxcb1-dev xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The French locale: the spreadsheet export starts LibreOffice Calc in French, and a test checks
# that numbers are written the same whatever the user's locale. The whole list is read (no grep -q),
# so that pipefail never sees locale killed by a closed pipe.
if ! locale -a 2>/dev/null | grep -ix 'fr_FR\.utf-\?8' >/dev/null; then
    echo "Generating the fr_FR.UTF-8 locale"
    if grep -q '^# *fr_FR\.UTF-8 UTF-8' /etc/locale.gen; then
        $SUDO sed -i 's/^# *\(fr_FR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    elif ! grep -q '^fr_FR\.UTF-8 UTF-8' /etc/locale.gen; then
        echo 'fr_FR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen
fi

BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# BUILD_TARGETS, when the caller sets it (an array), limits the build to those targets: a start
# builds the program alone, the tests build everything.
targets=()
if [ -n "${BUILD_TARGETS+set}" ]; then
    targets=(--target "${BUILD_TARGETS[@]}")
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" "${targets[@]}"
