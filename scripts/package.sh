#!/usr/bin/env bash
# Builds the Debian packages libqdprop0, libqdprop-dev and qdprop into OUT (default
# build/packages) from a build of their own for prefix /usr (PACKAGE_BUILD_DIR, default
# build/package-build: only the libraries and the tool, with Debian's build flags), then checks
# them with lintian: an error fails, warnings are printed (the README lists those expected).
#   scripts/package.sh [OUT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/packages}" && cd "${1:-$root/build/packages}" && pwd)
build=${PACKAGE_BUILD_DIR:-$root/build/package-build}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# Debian's compiler and linker flags (hardening, reproducible paths); CMake reads no CPPFLAGS.
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_LIBDIR="lib/$multiarch" -DQDPROP_DEBIAN=ON -DQDPROP_BUILD_TESTS=OFF \
  -DQDPROP_BUILD_BENCH=OFF -DQDPROP_BUILD_FUZZ=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$out"/*.deb
(cd "$build" && cpack -G DEB -B "$out" >"$build/cpack.log") || { cat "$build/cpack.log"; exit 1; }
rm -rf "$out/_CPack_Packages"
# The library package's ldconfig runs from its trigger: without CPack's maintainer scripts that
# call it, dpkg -r leaves nothing of the package behind.
for deb in "$out"/libqdprop0_*.deb; do
  fakeroot sh -c 'dpkg-deb -R "$1" "$2" && rm -f "$2/DEBIAN/postinst" "$2/DEBIAN/postrm" &&
    dpkg-deb --root-owner-group -b "$2" "$1" >/dev/null' sh "$deb" "$build/unpacked"
  rm -rf "$build/unpacked"
done

# fakeroot: lintian unpacks the packages as their owner, root.
status=0
fakeroot lintian --fail-on error --tag-display-limit 0 "$out"/*.deb || status=$?
[ $status -eq 0 ] || { echo "lintian reports errors on the packages" >&2; exit 1; }
ls "$out"/*.deb
