// Filling a caller's 520-character buffer: at most 519 characters and the terminator; a text
// that does not fit leaves the buffer empty, so a shortened path never names another file.
#pragma once

#include <string>

#include "Hostkit.h"

// Returns the number of characters written.
int FillHostBuffer(LPWSTR buffer, const std::wstring& text);
