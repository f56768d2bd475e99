#!/usr/bin/env bash
# A document that is no picture costs the same whatever its size: `qdprop file` (headless,
# every page dumped, cancelled) on a 3 GiB sparse .doc beside a 1 KB one, median of RUNS runs
# each (default 10), and their ratio (goal: at most 1.5). With strace at hand, also how often
# one run opens the bundled sample picture's file (goal: at most 3).
#
# Usage: bench/large-document.sh [BUILD_DIR]   (default: build)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${RUNS:-10}
qdprop="$build/app/qdprop/qdprop"
need_built "$qdprop"

"$qdprop" --profile "$work/profile" profile >/dev/null
head -c 1024 /dev/urandom > "$work/small.doc"
truncate -s 3G "$work/large.doc"


: > "$work/small.ms"
: > "$work/large.ms"
for _ in $(seq "$runs"); do
  time_ms "$qdprop" --profile "$work/profile" file "$work/small.doc" >> "$work/small.ms"
  time_ms "$qdprop" --profile "$work/profile" file "$work/large.doc" >> "$work/large.ms"
done
small=$(median < "$work/small.ms")
large=$(median < "$work/large.ms")
echo "qdprop file, median of $runs runs, start-up included"
echo "  1 KB document:            $small ms"
echo "  3 GiB sparse document:    $large ms"
awk -v a="$large" -v b="$small" 'BEGIN {printf "  ratio: %.2f (goal: at most 1.5)\n", a / b}'

if command -v strace >/dev/null; then
  sample="$work/profile/drive_c/Docs/sample.jpg"
  strace -f -e trace=open,openat -o "$work/opens.txt" \
    "$qdprop" --profile "$work/profile" file "$sample" >/dev/null 2>&1
  echo "opens of the bundled sample picture in one run: $(grep -c "sample.jpg\"" "$work/opens.txt") (goal: at most 3)"
fi
