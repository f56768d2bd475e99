# Shared by the inbox scripts (sourced): the build's host tool, a fresh profile in a folder that
# goes away at exit, a fax folder, and the script that marks a folder as an inbox through its
# settings. Sets what common.sh sets, and qdprop, profile, registry.
source "$(dirname "$0")/common.sh"
qdprop="$build/app/qdprop/qdprop"
need_built "$qdprop"

profile="$work/profile"
"$qdprop" --profile "$profile" profile >/dev/null
mkdir -p "$profile/drive_c/Fax"
registry="$profile/drive_c/QDProp/Inbox.ini"
# Tick the box, Settings..., tick the fax folder, Browser..., choose it, OK, OK, OK.
printf 'click 1054\nclick 1055\nclick 1058\nclick 1061\nchoose C:\\Fax\nclick 1\nclick 1\nclick 1\n' \
  > "$work/mark.txt"
