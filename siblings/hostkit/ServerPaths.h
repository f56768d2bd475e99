// The host's paths of a server document: its local copy and its server memo. A server path
// starts with the profile's [Server] Prefix; its local copy is the same path below
// [Server] LocalCopies.
#pragma once

#include <string>

// The drive path of the local copy (srv/a/b.jpg: LocalCopies\srv\a\b.jpg, doubled separators
// made one); empty for a path that is not on the server or when no folder keeps local copies.
std::wstring LocalCopyOf(const std::wstring& serverPath);
// The server memo of a server file, as a path of the same form: ".wav" in place of the file's
// extension (added when it has none), or after it when the file is a ".wav" itself, so a sound
// recording's memo is never the recording.
std::wstring ServerMemoOf(const std::wstring& path);
