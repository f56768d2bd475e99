#!/usr/bin/env bash
# The whole process, start-up included: `qdprop exif` on the bundled sample picture beside
# `exiv2 -pv` printing the same file's Exif values. Runs each RUNS times (default 50),
# alternating, and prints the median of each and their ratio. Goal: at most 2.
#
# Usage: bench/exif-compare.sh [BUILD_DIR]   (default: build)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${RUNS:-50}
qdprop="$build/app/qdprop/qdprop"
need_built "$qdprop"
need_tools exiv2

"$qdprop" --profile "$work/profile" profile >/dev/null
picture="$work/profile/drive_c/Docs/sample.jpg"
"$qdprop" --profile "$work/profile" exif "$picture" >/dev/null


: > "$work/tool.ms"
: > "$work/exiv2.ms"
for _ in $(seq "$runs"); do
  time_ms "$qdprop" --profile "$work/profile" exif "$picture" >> "$work/tool.ms"
  time_ms exiv2 -pv "$picture" >> "$work/exiv2.ms"
done
tool=$(median < "$work/tool.ms")
exiv2=$(median < "$work/exiv2.ms")
echo "the bundled sample picture, median of $runs runs, start-up included"
echo "qdprop exif:  $tool ms"
echo "exiv2 -pv:    $exiv2 ms"
awk -v a="$tool" -v b="$exiv2" 'BEGIN {printf "ratio: %.2f (goal: at most 2)\n", a / b}'
