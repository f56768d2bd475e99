/*
 * Counts start-ups in one shared counter that never falls below zero.
 */
#include "Ole.h"

namespace {
int g_initCount = 0;
}  // namespace

HRESULT OleInitialize(LPVOID) {
    return g_initCount++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize() {
    if (g_initCount > 0) {
        --g_initCount;
    }
}
