/*
 * Opens the named host profile folder and reports success as 1 or 0, with an optional reason.
 */
#include "qdprop/ProfileFolder.h"

#include <string>

#include "siblings/hostkit/HostProfile.h"

extern "C" int QDPropSetProfileFolder(const char* folder, const char** error) {
    // Static per thread because the caller receives a pointer into it, which holds only until the
    // next call on the same thread.
    thread_local std::string reason;
    reason.clear();
    const bool opened = folder != nullptr && *folder != 0
                            ? HostProfile::Instance().OpenExisting(folder, &reason)
                            : (reason = "no profile folder named", false);
    if (error != nullptr) {
        *error = opened ? nullptr : reason.c_str();
    }
    return opened ? 1 : 0;
}
