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
