#!/usr/bin/env bash
# Moves killed at any moment: KILLS times a document with a record and a voice memo is moved
# with `qdprop catalogue move` (its file moved first, as a person does), the run is killed with
# SIGKILL at a random moment of it, and the move is run again. Afterwards the record must be
# the new path's, and the memo must have exactly one name, the one the new path gives it (the
# old name gone). Prints the kills, the retries that failed, and the moves that ended with
# other memo names; goal: 0 and 0.
#
# Usage: bench/catalogue-move-kill.sh [BUILD_DIR]   (KILLS=300 by default)
set -euo pipefail
source "$(dirname "$0")/common.sh"
kills=${KILLS:-300}
qdprop="$build/app/qdprop/qdprop"
need_built "$qdprop"

profile="$work/profile"
q() { "$qdprop" --profile "$profile" "$@"; }
q profile >/dev/null
docs="$profile/drive_c/Docs"
memos=$(q profile | sed -n 's/^MemoFolder = //p')
mkdir -p "$docs" "$memos" "$profile/drive_c/Sounds"
head -c 100000 /dev/urandom > "$profile/drive_c/Sounds/memo.wav"
# Adds the memo and confirms: the memo gets the document path's name in the memo folder.
printf 'click 1025\nchoose C:\\Sounds\\memo.wav\nclick 1\n' > "$work/add.txt"

# How long a whole move takes, so that the kills fall across it.
echo a > "$docs/a.pdf"
q file --script "$work/add.txt" 'C:\Docs\a.pdf' >/dev/null
mv "$docs/a.pdf" "$docs/b.pdf"
t0=$(date +%s%N)
q catalogue move 'C:\Docs\a.pdf' 'C:\Docs\b.pdf' >/dev/null
span_us=$((($(date +%s%N) - t0) / 1000))

failed=0
wrong=0
for ((i = 0; i < kills; i++)); do
  from="C:\\Docs\\k$i.pdf"
  to="C:\\Docs\\k${i}x.pdf"
  echo "document $i" > "$docs/k$i.pdf"
  rm -f "$memos"/*
  q file --script "$work/add.txt" "$from" >/dev/null
  mv "$docs/k$i.pdf" "$docs/k${i}x.pdf"
  q catalogue move "$from" "$to" >/dev/null 2>&1 &
  pid=$!
  delay_us=$(((RANDOM * 32768 + RANDOM) % span_us))
  sleep "$(awk -v u="$delay_us" 'BEGIN { printf "%.6f", u / 1e6 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # Run again; a move that had finished says the record is the new path's already.
  if ! q catalogue move "$from" "$to" >"$work/retry" 2>&1 &&
     ! grep -q "has no record of .*; it has one of" "$work/retry"; then
    echo "kill $i: the retry failed: $(cat "$work/retry")"
    failed=$((failed + 1))
  fi
  names=$(ls "$memos")
  if ! q catalogue show "$to" >/dev/null 2>&1 || [ "$(echo "$names" | wc -l)" != 1 ] ||
     [ "${names#k${i}x.pdf-}" = "$names" ]; then
    echo "kill $i: memo names: $(echo $names)"
    wrong=$((wrong + 1))
  fi
done
echo "kills: $kills  retries failed: $failed  moves that ended with other memo names: $wrong"
[ "$failed" -eq 0 ] && [ "$wrong" -eq 0 ]
