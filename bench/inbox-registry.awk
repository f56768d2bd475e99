# Reads an inbox registry file and prints what the inbox scripts check, one fact a line:
#   count N, active N         "Count" and "ActiveCount" of section "InboxEntry"
#   keys N                    entry keys present (0, 1, ...), and "beyond N" for keys >= Count
#   entry PATH STATE          per entry below Count: marked|unmarked, then "source" when the
#                             section has a fax or e-mail folder, "halfsource" when a flag is set
#                             without its folder
# Section names run to the line's last "]"; names compare without regard to case.
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
{ sub(/\r$/, "") }
/^[ \t]*;/ { next }
/^[ \t]*\[/ {
  line = $0; sub(/^[ \t]*\[/, "", line)
  close_at = 0
  for (i = length(line); i > 0; i--) if (substr(line, i, 1) == "]") { close_at = i; break }
  if (close_at == 0) { section = ""; next }
  section = tolower(trim(substr(line, 1, close_at - 1)))
  first = !(section in seen); seen[section] = 1
  next
}
/=/ {
  if (!first) next
  at = index($0, "=")
  key = tolower(trim(substr($0, 1, at - 1))); value = trim(substr($0, at + 1))
  id = section SUBSEP key
  if (!(id in values)) values[id] = value
  if (section == "inboxentry" && key ~ /^[0-9]+$/) entries[key + 0] = value
}
function get(s, k) { return (tolower(s) SUBSEP k) in values ? values[tolower(s) SUBSEP k] : "" }
END {
  count = get("InboxEntry", "count") + 0
  print "count", count
  print "active", get("InboxEntry", "activecount") + 0
  keys = 0; beyond = 0
  for (k in entries) { keys++; if (k + 0 >= count) beyond++ }
  print "keys", keys
  print "beyond", beyond
  for (i = 0; i < count; i++) {
    path = (i in entries) ? entries[i] : ""
    state = get(path, "setasinbox") + 0 ? "marked" : "unmarked"
    mail = get(path, "attachmail") + 0; fax = get(path, "attachfolder") + 0
    if ((mail && get(path, "mailfolder") == "") || (fax && get(path, "localfolder") == ""))
      state = state " halfsource"
    else if (mail || fax)
      state = state " source"
    print "entry", path, state
  }
}
