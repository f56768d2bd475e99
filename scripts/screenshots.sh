#!/usr/bin/env bash
# Makes the README's pictures (docs/screenshots/) from the bundled sample with a fresh copy of
# the bundled host profile: the sheet's three pages, the glossary dialog, the folder dialog and
# its inbox settings and the folder chooser, in English; and the Information page in each translation
# (sheet-information-de.png, ...). Drawn offscreen when there is no display. BUILD_DIR selects
# the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots}
tool=$build/app/qdprop/qdprop
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
mkdir -p "$out"
# The pictures speak the language asked for, not the one of who runs this.
unset LANGUAGE LC_ALL LC_MESSAGES LC_TIME
export LANG=C.UTF-8

"$tool" --profile "$profile/p" file 'C:\Docs\sample.jpg' --script - >/dev/null <<SCRIPT
page 0
type 1023 Harbour at dawn, taken from the pier.
shot $out/sheet-information.png
page 1
shot $out/sheet-file-content.png
page 2
shot $out/sheet-exif.png
page 0
click 1031
type 1059 Ada Lovelace
click 1056
type 1059 Grace Hopper
click 1056
type 1059 Alan Turing
shot $out/glossary.png
click 2
click 2
SCRIPT

"$tool" --profile "$profile/p" folder 'C:\Docs' --script - >/dev/null <<SCRIPT
type 1005 Scanned letters and pictures.
click 1054
shot $out/folder.png
click 1055
click 1056
click 1060
choose personal: Sent
click 1
click 1058
click 1061
choose C:\QDProp\Work
click 1
click 1061
shot $out/folder-chooser.png
click 2
shot $out/inbox-settings.png
click 2
click 2
SCRIPT
for locale in de_DE fr_FR ja_JP; do
  LANG=$locale.UTF-8 "$tool" --profile "$profile/p" file 'C:\Docs\sample.jpg' --script - >/dev/null <<SCRIPT
page 0
shot $out/sheet-information-${locale%_*}.png
click 2
SCRIPT
done
echo "Screenshots in $out"
