// Where the library finds the host profile: the folder that holds what the host keeps for it
// (host.ini with the drive map and the settings files' places, the string file, the registry
// stand-in, the mail store). Chosen, in this order:
//   1. the folder the host named with QDPropSetProfileFolder;
//   2. else the folder the environment variable QDPROP_PROFILE names;
//   3. else the user's own profile, $XDG_CONFIG_HOME/qdprop/profile (~/.config/qdprop/profile),
//      made as a fresh copy of the installed default profile (share/qdprop/profile) when it
//      does not exist yet.
// A folder the host names (1 or 2) must be a profile already: the library never creates or
// fills it. When it is not, ShowFileProp and ShowFolderProp show nothing, say why in one line
// on standard error and return 0. Call from the thread that calls the entry points, between
// calls, never while a sheet or dialog is open.
#pragma once

#include "qdprop/Version.h"

// Opens `folder` (a Linux path, absolute or against the current folder) as the profile of the
// following calls. 1 on success. 0 when it is no profile (missing, or without host.ini), with
// *error (when error is not null) set to a one-line reason that stays valid until the next
// call on this thread; the profile in use before stays in use.
extern "C" QDPROP_EXPORT int QDPropSetProfileFolder(const char* folder, const char** error);
