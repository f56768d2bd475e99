// The shared library's own translation unit: the entry points come from the view's code,
// linked in whole; only what ViewApi.h declares with QDPROP_EXPORT is visible, and the version
// script exports that and nothing else.
#include "view/ViewApi.h"
