// Path rules of the folder dialog, without a window.
#pragma once

#include "platform/afx/String.h"

// The path up to and including its first backslash ("C:\"); empty when it has none.
CString DriveRootOf(const CString& path);
