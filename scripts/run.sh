#!/usr/bin/env bash
# Installs what is missing, builds, and shows the property sheet of the bundled sample picture
# with the bundled host profile (a fresh copy in build/demo-profile). Extra arguments go to qdprop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
rm -rf "$build/demo-profile"
exec "$build/app/qdprop/qdprop" --profile "$build/demo-profile" file 'C:\Docs\sample.jpg' "$@"
