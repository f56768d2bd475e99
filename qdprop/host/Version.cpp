/*
 * Returns the version text that was fixed when the library was built.
 */
#include "qdprop/Version.h"

extern "C" const char* QDPropVersion(void) {
    return QDPROP_VERSION_STRING;
}
