// The run without a script: each window is printed (a sheet page by page) and closed as a
// person who only looks would close it: a message box with its default button, as Enter does,
// any other window with Cancel.
#pragma once

#include <functional>
#include <string>

#include "platform/afx/StepAgent.h"

// The step for CStepAgent::Otherwise; the dumps go to `out`, and `dumped` (when given) hears
// the window after each of them.
CStepAgent::Step DefaultRunStep(std::function<void(const std::string&)> out,
                                std::function<void(HWND)> dumped = nullptr);
