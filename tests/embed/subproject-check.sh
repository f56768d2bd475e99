#!/usr/bin/env bash
# A host project that adds the library's source tree with add_subdirectory (outer/): it
# configures without the library's tests, benchmarks and fuzzers, builds the example hosts
# against the library's targets, and an example runs from that build with the test agent.
set -euo pipefail
source=$(cd "$1" && pwd)
jobs=${2:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake -S "$source/tests/embed/outer" -B "$work/build" -DQDPROP_SOURCE="$source" >"$work/log" 2>&1 ||
  fail "configure: $(cat "$work/log")"
targets=$(cmake --build "$work/build" --target help)
! grep -E '^\.\.\. (test_|bench_|exif_fuzz|media_fuzz|exif_seeds)' <<<"$targets" ||
  fail "the library's own tests, benchmarks or fuzzers are part of the outer build"
cmake --build "$work/build" -j "$jobs" --target show_picture show_folder example_agent >"$work/log" 2>&1 ||
  fail "build: $(tail -30 "$work/log")"

cp -r "$source/profile" "$work/profile"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" \
  LD_PRELOAD="$work/build/libexample_agent.so" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
  "$work/build/examples/show_picture" 'C:\Docs\sample.jpg' "$work/profile" 2>&1) || fail "show_picture: $out"
grep -qxF 'message 6029: read-only set' <<<"$out" && grep -qxF 'result 1' <<<"$out" ||
  fail "show_picture from the outer build: $out"
echo "the library builds and runs as a subdirectory of another project"
