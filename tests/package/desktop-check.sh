#!/usr/bin/env bash
# The tool's desktop files, manual page and completions as the package installs them: the
# desktop entry passes desktop-file-validate, the file managers' actions are "Document
# Properties..." running `qdprop show` on the one file or folder chosen, the manual page has
# no formatting warning and names every command and option the tool's help lists, and bash
# completes them, the catalogue's subcommands and files.
#   desktop-check.sh SOURCE BUILD
set -euo pipefail
source=$(cd "$1" && pwd)
tool=$(cd "$2" && pwd)/app/qdprop/qdprop
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

desktop-file-validate "$source/desktop/qdprop.desktop" || fail "the desktop entry"
key() {  # FILE GROUP KEY: the key's value in that group
  awk -v group="[$2]" -v key="$3" '/^\[/ { in_group = ($0 == group); next }
    in_group && index($0, key "=") == 1 { print substr($0, length(key) + 2) }' "$source/desktop/$1"
}
entry=(qdprop.desktop "Desktop Entry")
[ "$(key "${entry[@]}" Name)" = "Document Properties" ] && [ "$(key "${entry[@]}" Exec)" = "qdprop show %f" ] &&
  [ "$(key "${entry[@]}" MimeType)" = "application/octet-stream;inode/directory;" ] ||
  fail "the desktop entry does not open every file and folder with qdprop show"
kde=(qdprop-properties.desktop "Desktop Action documentProperties")
nemo=(qdprop-properties.nemo_action "Nemo Action")
[ "$(key "${kde[@]}" Name)" = "Document Properties..." ] && [ "$(key "${kde[@]}" Exec)" = "qdprop show %f" ] &&
  [ "$(key qdprop-properties.desktop "Desktop Entry" MimeType)" = "all/all;" ] &&
  [ "$(key qdprop-properties.desktop "Desktop Entry" Actions)" = "documentProperties;" ] ||
  fail "the KDE service menu: $(cat "$source/desktop/${kde[0]}")"
[ "$(key "${nemo[@]}" Name)" = "Document Properties..." ] && [ "$(key "${nemo[@]}" Exec)" = "qdprop show %F" ] &&
  [ "$(key "${nemo[@]}" Selection)" = "s" ] && [ "$(key "${nemo[@]}" Extensions)" = "any;" ] ||
  fail "the Nemo action: $(cat "$source/desktop/${nemo[0]}")"

man="$source/docs/man/qdprop.1"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null) || fail "man: $warnings"
[ -z "$warnings" ] || fail "the manual page: $warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$man" 2>/dev/null)
for word in 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES; do
  grep -qF -- "$word" <<<"$page" || fail "the manual page has no $word"
done

# bash: what TAB offers after the words typed so far.
mkdir -p "$work/docs/sub"
touch "$work/docs/report.pdf"
complete_words() {
  (cd "$work/docs" && bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$0"
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _qdprop qdprop "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' "$source/completions/qdprop.bash" "$@")
}
rows=(
  "qdprop ''|catalogue exif file folder help profile show "
  "qdprop ca|catalogue "
  "qdprop --profile /tmp fi|file "
  "qdprop catalogue ''|--help --profile forget list move show "
  "qdprop catalogue list --|--help --json --profile "
  "qdprop exif --j|--json "
  "qdprop file --h|--help --host-bitmap --host-image "
  "qdprop file --allow-memo-edit ''|0 1 "
  "qdprop file r|report.pdf "
  "qdprop folder ''|sub "
  "qdprop help f|file folder "
)
for row in "${rows[@]}"; do
  eval "words=(${row%%|*})"
  got=$(complete_words "${words[@]}")
  [ "$got" = "${row#*|}" ] || fail "completing '${row%%|*}': '$got', not '${row#*|}'"
done
zsh -n "$source/completions/_qdprop" || fail "the zsh completion does not parse"

# What the tool's help lists: the manual page names it, bash and zsh offer it.
subcommands() { "$tool" "$@" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z]\+\) .*/\1/p'; }
options() { "$tool" "$@" --help | sed -n 's/^  \(-[a-z],\)\?\(--[a-z-]\+\).*/\2/p' | sort; }
commands=$(subcommands)
[ -n "$commands" ] || fail "no commands in the tool's help: $("$tool" --help)"
for command in $commands $(subcommands catalogue | sed 's/^/catalogue:/'); do
  words=(${command/:/ })
  grep -qF -- "${words[*]}" <<<"$page" || fail "the manual page does not name ${words[*]}"
  [ "${words[0]}" = help ] && continue
  offered=$(complete_words qdprop "${words[@]}" --)
  for option in $(options "${words[@]}"); do
    grep -qF -- "$option" <<<"$page" || fail "the manual page does not name ${words[*]} $option"
    [[ " $offered " == *" $option "* ]] || fail "bash does not offer ${words[*]} $option: $offered"
    [ "$option" = --help ] || grep -qF -- "'$option" "$source/completions/_qdprop" ||
      fail "zsh does not offer $option"
  done
done
for option in $(options); do
  grep -qF -- "$option" <<<"$page" || fail "the manual page does not name $option"
done
echo "desktop files, manual page and completions hold"
