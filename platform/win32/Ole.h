// COM start-up for a thread. Nothing here needs it; the calls keep the documented answers.
#pragma once

#include "HResult.h"
#include "WinTypes.h"

// S_OK the first time, S_FALSE when COM is already started, as on Windows.
HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();
