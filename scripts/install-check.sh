#!/usr/bin/env bash
# Installs the packages for real (dpkg -i), runs the installed tool (`qdprop --version`, a
# sheet operated by a script, and the desktop entry's command on an X server of its own when
# xvfb-run is there; with a home of its own), removes them (dpkg -r) and checks that nothing
# they installed is left. Needs root; refuses when any of the packages is installed already, so it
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

# What the file manager runs for "Document Properties" on the sample picture, on an X server
# of its own: the sheet opens in a real window, and Escape closes it.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/qdprop.desktop)
  sample=/usr/share/qdprop/profile/drive_c/Docs/sample.jpg
  cat >"$work/person.sh" <<'PERSON'
$1 >"$2/show.out" 2>&1 & shown=$!
for attempt in $(seq 50); do
  window=$(xdotool search --onlyvisible --name '^File Property$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] && xdotool windowfocus --sync "$window" key Escape
wait $shown
PERSON
  (cd "$work" && HOME="$work/home" QDPROP_PROFILE= timeout 60 xvfb-run -a bash "$work/person.sh" \
    "${exec_line/\%f/$sample}" "$work") || fail "qdprop show on the display: $(cat "$work/show.out")"
  grep -qx 'result 0' "$work/show.out" || fail "qdprop show on the display: $(cat "$work/show.out")"
fi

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
