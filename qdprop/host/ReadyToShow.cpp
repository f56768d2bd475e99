/*
 * Gates the entry points: the profile is checked first, and only when it is open is an agent
 * sought, which may load the view library. The first check that fails supplies the single line
 * reported on standard error.
 */
#include "ReadyToShow.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "DefaultAgent.h"
#include "siblings/hostkit/HostProfile.h"

namespace {

void ReportNothingShown(const char* entryPoint, std::string reason) {
    std::replace(reason.begin(), reason.end(), '\n', ' ');  // one line, whoever wrote it
    std::fprintf(stderr, "libqdprop: %s shows nothing: %s\n", entryPoint, reason.c_str());
}

}  // namespace

bool ReadyToShow(const char* entryPoint) {
    const HostProfile& profile = HostProfile::Current();
    if (!profile.IsOpen()) {
        ReportNothingShown(entryPoint, profile.OpenError());
        return false;
    }
    std::string whyNot;
    if (!EnsureAgent(&whyNot)) {
        ReportNothingShown(entryPoint, whyNot);
        return false;
    }
    return true;
}
