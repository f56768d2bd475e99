#!/usr/bin/env bash
# A host developer's road: install the build into a temporary prefix, build the example hosts
# against the installed package (find_package) and the test agent against qdprop.pc, then run
# the examples headless: with the agent, with neither agent nor display, and with profiles that
# are not there.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

# One include root with only the public headers, each of which compiles on its own.
root=$prefix/include/qdprop
[ "$(ls "$prefix/include")" = qdprop ] && [ "$(ls "$root" | tr '\n' ' ')" = "platform qdprop view " ] &&
  [ -z "$(find "$root/qdprop" -mindepth 2)" ] || fail "internal headers installed: $(find "$prefix/include")"
for header in "$root"/qdprop/*.h "$root"/view/*.h; do
  echo "#include <${header#"$root/"}>" | c++ -std=c++20 -fsyntax-only -I"$root" -x c++ - ||
    fail "$header does not compile on its own"
done
# Hosts link the libraries of the library folder; the private folder is nobody's to name.
libdir=$prefix/$(cache CMAKE_INSTALL_LIBDIR)
export LD_LIBRARY_PATH=$libdir

# The same compiler and flags as the build (a sanitizer build's libraries want theirs).
flags=(-DCMAKE_CXX_COMPILER="$(cache CMAKE_CXX_COMPILER)" -DCMAKE_CXX_FLAGS="$(cache CMAKE_CXX_FLAGS)"
  -DCMAKE_EXE_LINKER_FLAGS="$(cache CMAKE_EXE_LINKER_FLAGS)")
cmake -S "$source/examples/host" -B "$work/examples" -DCMAKE_PREFIX_PATH="$prefix" "${flags[@]}" >/dev/null
cmake --build "$work/examples" >/dev/null || fail "the examples do not build against the package"
mkdir "$work/targets"
cat >"$work/targets/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Targets LANGUAGES CXX)
find_package(QDProp CONFIG REQUIRED)
foreach(target QDProp::qdprop QDProp::view)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "the package has no ${target}")
  endif()
endforeach()
CMAKE
cmake -S "$work/targets" -B "$work/targets/build" -DCMAKE_PREFIX_PATH="$prefix" >"$work/log" 2>&1 ||
  fail "$(cat "$work/log")"
[ -z "$(grep -h 'add_library(' "$libdir"/cmake/QDProp/*.cmake | grep -v 'QDProp::qdprop\|QDProp::view')" ] ||
  fail "the package has other targets: $(grep -h 'add_library(' "$libdir"/cmake/QDProp/*.cmake)"
read -ra cxxflags <<<"$(cache CMAKE_CXX_FLAGS)"
read -ra pc <<<"$(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs qdprop)"
grep -q rpath <<<"${pc[*]}" && fail "qdprop.pc sets a run path: ${pc[*]}"
read -ra includes <<<"$(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags-only-I qdprop)"
[ ${#includes[@]} -eq 1 ] && [ "$(realpath "${includes[0]#-I}")" = "$root" ] ||
  fail "qdprop.pc: not one include root: ${includes[*]}"
"$(cache CMAKE_CXX_COMPILER)" -std=c++20 -shared -fPIC "${cxxflags[@]}" \
  "$source/tests/embed/ExampleAgent.cpp" -o "$work/agent.so" "${pc[@]}" ||
  fail "the agent does not build with qdprop.pc"

# The loaded library names the version of the headers; a host with the other string ABI is
# refused while it compiles.
cat >"$work/version.cpp" <<'CPP'
#include <qdprop/QDProp.h>
#include <cstdio>
#include <cstring>
int main() {
    std::printf("%s\n", QDPropVersion());
    return std::strcmp(QDPropVersion(), QDPROP_VERSION_STRING) == 0 ? 0 : 1;
}
CPP
"$(cache CMAKE_CXX_COMPILER)" -std=c++20 "${cxxflags[@]}" "$work/version.cpp" -o "$work/version" "${pc[@]}" ||
  fail "a host asking the version does not build"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$("$work/version")" = "$version" ] || fail "QDPropVersion: $("$work/version" 2>&1), not $version"
if "$(cache CMAKE_CXX_COMPILER)" -std=c++20 -fsyntax-only -D_GLIBCXX_USE_CXX11_ABI=0 "${pc[@]}" \
  "$work/version.cpp" >"$work/log" 2>&1 || ! grep -q "_GLIBCXX_USE_CXX11_ABI=1" "$work/log"; then
  fail "a host built with the other string ABI is not refused: $(cat "$work/log")"
fi

cp -r "$prefix/share/qdprop/profile" "$work/profile"
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QDPROP_PROFILE= HOME="$work/home")
agent=(LD_PRELOAD="$work/agent.so" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0")
run() { "$@" >"$work/out" 2>"$work/err" && status=0 || status=$?; }

run "${headless[@]}" "${agent[@]}" "$work/examples/show_picture" 'C:\Docs\sample.jpg' "$work/profile"
[ $status -eq 0 ] || fail "show_picture with the agent: status $status: $(cat "$work/out" "$work/err")"
for line in 'message 6029: read-only set' 'result 1' 'changed strMemo = "memo from the agent"'; do
  grep -qxF "$line" "$work/out" || fail "show_picture printed no '$line': $(cat "$work/out")"
done
[ -z "$(find "$work/profile/drive_c/Docs/sample.jpg" -perm -u+w)" ] || fail "the picture did not become read-only"

# A server picture, its local copy carrying Exif data: File Content, then EXIF.
mkdir -p "$work/profile/drive_c/QDProp/Server/srv/a"
cp "$work/profile/drive_c/Docs/sample.jpg" "$work/profile/drive_c/QDProp/Server/srv/a/e.jpg"
run "${headless[@]}" "${agent[@]}" "$work/examples/show_picture" 'srv/a/e.jpg' "$work/profile"
[ $status -eq 0 ] && grep -qxF 'tabs "File Content" "EXIF"' "$work/out" ||
  fail "show_picture of a server picture: status $status: $(cat "$work/out" "$work/err")"

run "${headless[@]}" "${agent[@]}" "$work/examples/show_folder" 'C:\Docs' "$work/profile"
[ $status -eq 0 ] || fail "show_folder with the agent: status $status: $(cat "$work/out" "$work/err")"
grep -qxF 'changed strMemo = "folder memo from the agent"' "$work/out" ||
  fail "show_folder: $(cat "$work/out")"

# Neither agent nor display, or a display named that does not answer (probed before Qt starts,
# which would end the host): nothing shown, one line on standard error, result 0.
for display in "" DISPLAY=localhost:97 DISPLAY=foo DISPLAY=:97 "WAYLAND_DISPLAY=wayland-97 XDG_RUNTIME_DIR=$work"; do
  for example in show_picture show_folder; do
    # shellcheck disable=SC2086 # the display's variables, one word each
    run "${headless[@]}" $display "$work/examples/$example" 'C:\Docs' "$work/profile"
    grep -qxF 'result 0' "$work/out" || fail "$example without display ($display): $(cat "$work/out" "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^libqdprop: Show.*Prop shows nothing: ." "$work/err" ||
      fail "$example without display ($display) wrote: $(cat "$work/err")"
    [ -z "$display" ] || grep -qF "no display at ${display%% *}" "$work/err" ||
      fail "$example ($display) does not name the display: $(cat "$work/err")"
  done
done

# A profile the host names is never created: by the call, nor by QDPROP_PROFILE.
run "${headless[@]}" "${agent[@]}" "$work/examples/show_picture" 'C:\Docs\sample.jpg' "$work/none"
[ $status -eq 2 ] && grep -q "no host profile folder" "$work/err" || fail "named missing profile: $(cat "$work/err")"
run "${headless[@]}" QDPROP_PROFILE="$work/none" "${agent[@]}" "$work/examples/show_picture" 'C:\Docs\sample.jpg'
grep -qxF 'result 0' "$work/out" && grep -q "^libqdprop: ShowFileProp shows nothing: QDPROP_PROFILE: " "$work/err" ||
  fail "QDPROP_PROFILE naming a missing folder: $(cat "$work/out" "$work/err")"
[ ! -e "$work/none" ] || fail "a named profile was created"
echo "example hosts build against the installed package and run"
