#!/usr/bin/env bash
# Runs killed during OK: KILLS times the host tool marks or unmarks an inbox (whichever the
# registry says is next; a fresh folder every fourth run, so that entries are appended too) and
# is killed with SIGKILL at a random moment of its run. After every kill the registry must be in
# a state some whole sequence of steps leads to: "Count" entry keys and none beyond,
# "ActiveCount" equal to the number of marked inboxes, no fax or e-mail flag without its folder.
# A torn registry is counted and replaced by the last sound one before the next run.
# At the end one more run writes, and no temporary file of the registry may be left beside it.
# Prints the torn states and the temporary files left; goal: 0 and 0.
#
# Usage: bench/inbox-kill.sh [BUILD_DIR]   (KILLS=1000 by default)
set -euo pipefail
kills=${KILLS:-1000}
source "$(dirname "$0")/inbox-common.sh"
printf 'click 1054\nclick 1055\nclick 1\nclick 1\n' > "$work/mark-again.txt"
printf 'click 1054\nclick 1\n' > "$work/unmark.txt"

facts() { if [ -f "$registry" ]; then awk -f "$root/bench/inbox-registry.awk" "$registry"; fi; }

# The script that takes the folder one sequence further.
script_for() {
  local state
  state=$(facts | awk -v p="$1" '$1 == "entry" && $2 == p {$1 = ""; $2 = ""; print; exit}')
  case "$state" in
    *unmarked*source*) echo "$work/mark-again.txt" ;;
    *marked*) echo "$work/unmark.txt" ;;
    *) echo "$work/mark.txt" ;;
  esac
}

run() {
  "$qdprop" --profile "$profile" folder "$1" --script "$2" >/dev/null 2>&1
}

# How long a whole run takes, so that the kills fall across it.
mkdir -p "$profile/drive_c/Docs/Probe"
t0=$(date +%s%N)
run 'C:\Docs\Probe' "$work/mark.txt"
span_us=$((($(date +%s%N) - t0) / 1000))

torn=0
finished=0
for ((i = 0; i < kills; i++)); do
  folder="C:\\Docs\\k$((i / 4))"
  mkdir -p "$profile/drive_c/Docs/k$((i / 4))"
  script=$(script_for "$folder")
  "$qdprop" --profile "$profile" folder "$folder" --script "$script" >/dev/null 2>&1 &
  pid=$!
  delay_us=$(((RANDOM * 32768 + RANDOM) % (span_us * 3 / 4)))
  sleep "$(awk -v us="$delay_us" 'BEGIN {printf "%.6f", us / 1e6}')"
  kill -9 "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  # 128 + SIGKILL: the kill hit the run; anything else: the run had ended by itself.
  [ "$status" = 137 ] || finished=$((finished + 1))
  f=$(facts)
  [ -n "$f" ] || continue
  marked=$(grep -c '^entry .* marked' <<<"$f" || true)
  bad=$(awk -v marked="$marked" '
    $1 == "count" {count = $2} $1 == "keys" {keys = $2} $1 == "beyond" {beyond = $2}
    $1 == "active" {active = $2} /halfsource/ {half++}
    END {print (keys != count || beyond != 0 || active != marked || half > 0) ? 1 : 0}' <<<"$f")
  if [ "$bad" = 1 ]; then
    # Kept for a look, then the last sound state is put back, so that each kill counts alone.
    torn=$((torn + 1))
    cp "$registry" "$work/torn.$torn.ini"
    if [ -f "$work/sound.ini" ]; then cp "$work/sound.ini" "$registry"; else rm -f "$registry"; fi
  else
    cp "$registry" "$work/sound.ini"
  fi
done

temporaries() {
  find "$(dirname "$registry")" -maxdepth 1 \( -name '.Inbox.ini.*.tmp' -o -name 'Inbox.ini.lock' \) |
    wc -l
}
before=$(temporaries)
# The last writer: it removes what killed writers left.
mkdir -p "$profile/drive_c/Docs/Last"
run 'C:\Docs\Last' "$work/mark.txt" || true
left=$(temporaries)
printf '%d kills (%d runs had finished before their kill; a run takes %d ms): %d torn states, ' \
  "$kills" "$finished" "$((span_us / 1000))" "$torn"
printf '%d temporary files before the last writer, %d after it\n' "$before" "$left"
[ "$torn" = 0 ] && [ "$left" = 0 ]
