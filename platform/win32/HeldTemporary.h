// Temporary files that a writer makes beside its target and renames into place when done. The
// writer holds an exclusive lock (flock) on its temporary for as long as it lives, so one that
// nobody holds was left by a writer that died or was killed, and may go.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace win32 {

// Creates a new file from a mkstemp pattern (ending in "XXXXXX"; the name is filled in), open
// for writing and held. -1 with errno set when none can be made.
int CreateHeldTemporary(std::string& pattern);

// Removes the regular files of the folder whose names `isTemporary` accepts and that no living
// writer holds. Never follows a symbolic link; a file some writer holds is left alone.
void RemoveStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view name)>& isTemporary);

}  // namespace win32
