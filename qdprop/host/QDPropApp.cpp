/*
 * Defines the module's one application object and gives access to it.
 */
#include "QDPropApp.h"

namespace {
CQDPropApp theApp;
}

CQDPropApp& QDPropApp() { return theApp; }
