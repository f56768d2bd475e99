// The host profile a run of the tool uses: the folder given, else $QDPROP_PROFILE or the
// user's own, created from the default profile when missing.
#pragma once

#include <string>

// Opens the profile (an empty folder: the user's). Throws BadInput when it cannot be used,
// among others when its host.ini is a FIFO, a device or a folder, cannot be read, is empty or
// holds binary data: the tool would otherwise wait on it for ever or find none of the drives.
void OpenProfile(const std::string& folder);
