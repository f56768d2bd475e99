#include "qdprop/FilePropRecord.h"
#include "siblings/imaging/Dib.h"

// The bitmap was made by the imaging library the library loaded, which alone releases it.
extern "C" void QDPropDeleteBitmap(HDIB dib) { ISM_DeleteDIB(dib); }
