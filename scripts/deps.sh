#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  clang libclang-rt-14-dev
  libexif-dev
  portaudio19-dev libsndfile1-dev
  libvips-dev libvips-tools libturbojpeg0-dev
  exiv2 strace time dbus-daemon
  libsqlite3-dev libsqlitecpp-dev sqlite3
  libpq-dev postgresql
  qt6-base-dev qt6-base-private-dev qt6-wayland libxcb1-dev fonts-dejavu-core fonts-vlgothic locales-all
  qt6-translations-l10n
  xvfb xdotool openbox
  at-spi2-core python3-pyatspi dbus-daemon
  python3-jsonschema
  dpkg-dev fakeroot lintian desktop-file-utils man-db bash-completion zsh ccache
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
