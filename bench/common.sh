# Shared by the scripts of bench/ (sourced, after `set -euo pipefail`): root (the source tree),
# build (the script's first argument, build/ by default) and work, a fresh folder under $TMPDIR
# named after the script that goes away at exit.
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d -t "qdprop-$(basename "$0" .sh)-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Exits 2 unless the build made the program at the path given.
need_built() { [ -x "$1" ] || { echo "missing: $1 (build first)" >&2; exit 2; }; }

# Exits 2 unless each tool named is on PATH.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/deps.sh)" >&2; exit 2; }
  done
}

# Prints how long the command ran, in milliseconds; its output is dropped, and a command that
# fails ends the script, so no failed run is timed.
time_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f\n", (b - a) / 1e6}'
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Names the catalogue (a file or a URI) with [Host] Catalogue in the profile's host.ini, in
# place of any it named before.
name_catalogue() {
  awk -v location="$2" '/^Catalogue *=/ {next} {print} /^\[Host\]$/ {print "Catalogue = " location}' \
    "$1/host.ini" > "$1/host.ini.new" && mv "$1/host.ini.new" "$1/host.ini"
}
