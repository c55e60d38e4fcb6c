#!/usr/bin/env bash
# Installs the Debian packages Zelvio builds, runs and tests with.
# Calls apt-get only when something is missing.
set -euo pipefail

PACKAGES=(
    g++ cmake ninja-build make pkg-config
    qt6-base-dev libqt6opengl6-dev libqt6sql6-sqlite qt6-multimedia-dev qt6-translations-l10n
    libsqlite3-dev sqlite3
    gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-plugins-base
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base-apps
    gstreamer1.0-tools gstreamer1.0-plugins-ugly gstreamer1.0-plugins-bad
    libfluidsynth-dev libpulse-dev timgm6mb-soundfont
    libasound2-dev libzip-dev libxcb1-dev
    pulseaudio pulseaudio-utils
    fonts-dejavu-core fonts-liberation2 xvfb poppler-utils
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev libsmf-dev
    xdg-utils desktop-file-utils shared-mime-info libfile-mimeinfo-perl unzip
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#PACKAGES[@]} packages are present"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
