#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed tool with a fresh home:
# it must find its libraries and its default profile where cmake --install put them.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null
out=$(cd "$prefix" && HOME="$prefix/home" QDPROP_PROFILE= "$prefix/usr/bin/qdprop" \
  file 'C:\Docs\sample.jpg' --script - <<'SCRIPT'
page 2
expect 1052 DSC00001.WAV
click 1
SCRIPT
)
grep -q '^result 1$' <<<"$out" || { echo "installed tool did not run: $out"; exit 1; }
[ -f "$prefix/home/.config/qdprop/profile/host.ini" ] || { echo "no per-user profile made"; exit 1; }
echo "installed tool runs from $prefix/usr"
