# Shared by the inbox scripts (sourced): the build's host tool, a fresh profile in a folder that
# goes away at exit, a fax folder, and the script that marks a folder as an inbox through its
# settings. Sets root, build, qdprop, work, profile, registry.
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
qdprop="$build/app/qdprop/qdprop"
[ -x "$qdprop" ] || { echo "missing: $qdprop (build first)" >&2; exit 2; }

work=$(mktemp -d "/tmp/qdprop-$(basename "$0" .sh)-XXXXXX")
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
"$qdprop" --profile "$profile" profile >/dev/null
mkdir -p "$profile/drive_c/Fax"
registry="$profile/drive_c/QDProp/Inbox.ini"
# Tick the box, Settings..., tick the fax folder, Browser..., choose it, OK, OK, OK.
printf 'click 1054\nclick 1055\nclick 1058\nclick 1061\nchoose C:\\Fax\nclick 1\nclick 1\nclick 1\n' \
  > "$work/mark.txt"
