// Linked into each program: a program's module state is the process's own.
#include "ModuleState.h"

AFX_MODULE_STATE* AfxGetStaticModuleState() { return AfxGetProcessModuleState(); }
