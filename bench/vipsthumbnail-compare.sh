#!/usr/bin/env bash
# The whole process, start-up included: the host tool's headless run (record filled from the
# file, sheet built, the File Content page shown so that its preview is made, closed) beside the
# image library's own vipsthumbnail making an 88x70 thumbnail of the same file, on the bundled
# sample picture (goal: at most 1.2, start-up dominates) and on a 24-megapixel JPEG (goal: at
# most 1.3). Runs each RUNS times (default 10), alternating, and prints the median of each and
# their ratio.
#
# Usage: bench/vipsthumbnail-compare.sh [BUILD_DIR]   (default: build)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${RUNS:-10}
qdprop="$build/app/qdprop/qdprop"
need_built "$qdprop"
need_tools vips vipsthumbnail

# A photograph-like picture: smooth gradients with a little grain.
vips xyz "$work/xy.v" 6000 4000
vips gaussnoise "$work/noise.v" 6000 4000 --sigma 6 --mean 0
vips bandjoin "$work/xy.v $work/noise.v" "$work/joined.v"
vips linear "$work/joined.v" "$work/big.jpg[Q=90]" "0.0425 0.06375 1" "0 0 96" --uchar
rm -f "$work"/*.v
printf 'page 1\nexpect 1046 6000\nclick 2\n' > "$work/close.txt"
"$qdprop" --profile "$work/profile" profile >/dev/null

compare() {  # NAME PICTURE SCRIPT GOAL
  : > "$work/tool.ms"
  : > "$work/vips.ms"
  for _ in $(seq "$runs"); do
    time_ms "$qdprop" --profile "$work/profile" file "$2" --script "$3" >> "$work/tool.ms"
    time_ms vipsthumbnail "$2" --size 88x70 -o "$work/thumb.jpg" >> "$work/vips.ms"
  done
  local tool thumb
  tool=$(median < "$work/tool.ms")
  thumb=$(median < "$work/vips.ms")
  echo "$1, median of $runs runs, start-up included"
  echo "  qdprop file (headless, record from the file, preview made):  $tool ms"
  echo "  vipsthumbnail --size 88x70:                               $thumb ms"
  awk -v a="$tool" -v b="$thumb" -v g="$4" 'BEGIN {printf "  ratio: %.2f (goal: at most %s)\n", a / b, g}'
}
printf 'page 1\nclick 2\n' > "$work/close-sample.txt"
compare "the bundled sample picture" "$work/profile/drive_c/Docs/sample.jpg" "$work/close-sample.txt" 1.2
compare "24-megapixel JPEG" "$work/big.jpg" "$work/close.txt" 1.3
