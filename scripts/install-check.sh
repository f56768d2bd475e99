#!/usr/bin/env bash
# Installs the packages for real (dpkg -i), runs the installed tool (`qdprop --version` and a
# sheet, with a home of its own), removes them (dpkg -r) and checks that nothing they
# installed is left. Needs root; refuses when any of the packages is installed already, so it
# never removes a person's own installation.
#   scripts/install-check.sh [DEBS]    DEBS: the folder package.sh wrote (build/packages)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
debs=$(cd "${1:-$root/build/packages}" && pwd)
packages=(qdprop libqdprop-dev libqdprop0)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "run as root: it installs and removes packages"
for package in "${packages[@]}"; do
  ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
    fail "$package is installed already; remove it first"
done
work=$(mktemp -d)
cleanup() {
  dpkg_retry -r "${packages[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
# Another apt or dpkg may hold the lock for a while: wait for it, up to five minutes.
dpkg_retry() {
  local attempt
  for attempt in $(seq 60); do
    if dpkg "$@" >"$work/dpkg.log" 2>&1; then return 0; fi
    grep -q "lock" "$work/dpkg.log" || { cat "$work/dpkg.log" >&2; return 1; }
    sleep 5
  done
  return 1
}
trap cleanup EXIT

dpkg_retry -i "$debs"/libqdprop0_*.deb "$debs"/libqdprop-dev_*.deb "$debs"/qdprop_*.deb ||
  fail "dpkg -i"
files=$(dpkg -L "${packages[@]}" | sort -u)

version=$(qdprop --version) || fail "qdprop --version"
grep -q "$(dpkg-query -W -f='${Version}' qdprop)" <<<"$version" || fail "qdprop --version: $version"
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" QDPROP_PROFILE= \
  qdprop file 'C:\Docs\sample.jpg' --script - 2>&1 <<'SCRIPT'
page 2
expect 1052 DSC00001.WAV
click 1
SCRIPT
) || fail "the installed tool: $out"
grep -qx 'result 1' <<<"$out" || fail "the installed tool: $out"
[ "$(command -v qdprop)" = /usr/bin/qdprop ] || fail "qdprop is $(command -v qdprop)"

dpkg_retry -r "${packages[@]}" || fail "dpkg -r"
left=()
while IFS= read -r path; do
  # Folders the system shares (/usr, /usr/share/man, ...) stay; every file and own folder goes.
  if [ -e "$path" ] && ! { [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1; }; then
    left+=("$path")
  fi
done < <(grep -vx '/\.' <<<"$files")
[ ${#left[@]} -eq 0 ] || fail "left after dpkg -r: ${left[*]}"
for package in "${packages[@]}"; do
  ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -qv "not-installed" ||
    fail "dpkg still knows $package: $(dpkg-query -W -f='${Status}' "$package")"
done
echo "installed, ran $version and a sheet, removed without a trace"
