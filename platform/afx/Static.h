// CStatic: a text label.
#pragma once

#include "Wnd.h"

class CStatic : public CWnd {};
