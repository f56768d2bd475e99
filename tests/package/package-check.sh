#!/usr/bin/env bash
# The Debian packages as a person gets them: scripts/package.sh builds them (lintian reports
# no error), each holds its own files, and unpacked into a temporary root (dpkg-deb -x) the
# tool shows a sheet with the default profile and an example host builds against the -dev
# package and runs.
#   package-check.sh BUILD SOURCE
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
ma=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")

PACKAGE_BUILD_DIR=$build/package-build "$source/scripts/package.sh" "$work/debs" >"$work/log" 2>&1 ||
  fail "package.sh: $(tail -30 "$work/log")"
deb() { echo "$work/debs/${1}_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"; }
has() {  # PACKAGE PATH...: each path is in the package
  local list
  list=$(dpkg-deb -c "$(deb "$1")" | awk '{print $6}' | sed 's|^\./|/|')
  for path in "${@:2}"; do
    grep -qxF "$path" <<<"$list" || fail "$1 has no $path"
  done
}
has libqdprop0 /usr/lib/$ma/libqdprop.so.$version /usr/lib/$ma/qdprop/libhostkit.so \
  /usr/lib/$ma/qdprop/libclasstpl.so /usr/lib/$ma/qdprop/libimgdecode.so /usr/lib/$ma/qdprop/libhostkitpg.so \
  /usr/lib/$ma/qdprop/libqdsound.so /usr/share/qdprop/profile/host.ini /usr/share/doc/libqdprop0/copyright
has libqdprop-dev /usr/lib/$ma/libqdprop.so /usr/include/qdprop/qdprop/QDProp.h \
  /usr/include/qdprop/qdprop/Version.h /usr/lib/$ma/cmake/QDProp/QDPropConfig.cmake \
  /usr/lib/$ma/pkgconfig/qdprop.pc /usr/share/doc/libqdprop-dev/copyright
has qdprop /usr/bin/qdprop /usr/share/man/man1/qdprop.1.gz /usr/share/bash-completion/completions/qdprop \
  /usr/share/zsh/vendor-completions/_qdprop /usr/share/applications/qdprop.desktop \
  /usr/share/kio/servicemenus/qdprop-properties.desktop \
  /usr/share/nemo/actions/qdprop-properties.nemo_action /usr/share/doc/qdprop/copyright
cmp -s <(dpkg-deb --fsys-tarfile "$(deb libqdprop0)" | tar -xO ./usr/share/doc/libqdprop0/copyright) \
  "$source/LICENSE" || fail "the copyright file is not the licence"
[ "$(dpkg-deb -f "$(deb qdprop)" Depends | grep -o "libqdprop0 (= $version)")" ] ||
  fail "qdprop does not depend on its library: $(dpkg-deb -f "$(deb qdprop)" Depends)"

root=$work/root
for package in libqdprop0 libqdprop-dev qdprop; do
  dpkg-deb -x "$(deb "$package")" "$root"
done
desktop-file-validate "$root/usr/share/applications/qdprop.desktop" || fail "the desktop entry"

# The unpacked tool: its libraries and default profile relative to itself.
[ "$("$root/usr/bin/qdprop" --version)" = "qdprop $version" ] ||
  fail "the unpacked tool's version: $("$root/usr/bin/qdprop" --version 2>&1)"
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" QDPROP_PROFILE= \
  "$root/usr/bin/qdprop" file 'C:\Docs\sample.jpg' --script - 2>&1 <<'SCRIPT'
page 2
expect 1052 DSC00001.WAV
click 1
SCRIPT
) || fail "the unpacked tool: $out"
grep -qx 'result 1' <<<"$out" || fail "the unpacked tool: $out"

# An example host built against the unpacked -dev package: CMake for the host, pkg-config
# for the agent that operates its sheet.
cmake -S "$source/examples/host" -B "$work/examples" -DCMAKE_PREFIX_PATH="$root/usr" >"$work/log" 2>&1 &&
  cmake --build "$work/examples" --target show_picture >>"$work/log" 2>&1 ||
  fail "the example host against the -dev package: $(tail -20 "$work/log")"
read -ra pc <<<"$(PKG_CONFIG_PATH=$root/usr/lib/$ma/pkgconfig pkg-config --cflags --libs qdprop)"
c++ -std=c++20 -shared -fPIC "$source/tests/embed/ExampleAgent.cpp" -o "$work/agent.so" "${pc[@]}" ||
  fail "the agent does not build with the unpacked qdprop.pc"
cp -r "$root/usr/share/qdprop/profile" "$work/profile"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_LIBRARY_PATH="$root/usr/lib/$ma" \
  LD_PRELOAD="$work/agent.so" "$work/examples/show_picture" 'C:\Docs\sample.jpg' "$work/profile" 2>&1) ||
  fail "the example host: $out"
grep -qxF 'result 1' <<<"$out" && grep -qxF 'message 6029: read-only set' <<<"$out" ||
  fail "the example host: $out"
echo "the packages build, pass lintian, and run unpacked"
