// The shared library's own translation unit: the entry points come from the library's code,
// linked in whole; the version script exports them and nothing else.
#include "qdprop/ShowFileProp.h"
