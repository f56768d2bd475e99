#!/usr/bin/env bash
# Builds everything with AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-asan}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQDPROP_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$build" -j "$(nproc)"
# Children of the tests (the host tool) inherit both.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The tool loads the view and Qt with dlopen, so their thread-local variables live in dynamic
# TLS blocks. This compiler's runtime tracks those blocks by intercepting __tls_get_addr and, on
# this C library, records ranges for Qt's worker threads that are not mapped memory (run with
# LSAN_OPTIONS=verbosity=1:log_threads=1 to see "DTLS ... at" lines), so the leak checker's
# tracer faults scanning them and no Qt run was ever checked. Without the interception it scans
# every thread's stack and static TLS and the heap as before; a block held only by a dynamic TLS
# variable would be reported, never hidden.
export ASAN_OPTIONS="intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
