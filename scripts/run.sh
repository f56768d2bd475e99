#!/usr/bin/env bash
# Installs what is missing, builds, and shows the property sheet of the bundled sample picture
# with the bundled host profile (a fresh copy in build/demo-profile): in real windows when a
# display is there, else every page is printed and photographed into build/screenshots.
# Extra arguments go to qdprop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
rm -rf "$build/demo-profile"
tool=("$build/app/qdprop/qdprop" --profile "$build/demo-profile" file 'C:\Docs\sample.jpg')
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "${tool[@]}" --gui "$@"
fi
rm -rf "$build/screenshots"
"${tool[@]}" --screenshot "$build/screenshots" "$@"
echo "No display: the pages above are also pictures in $build/screenshots/ (dump-01.png, ...)."
