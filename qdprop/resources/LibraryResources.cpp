// Registers the library's resources for its own module instance while the module is loaded.
#include "Templates.h"
#include "platform/afx/ModuleState.h"

namespace {

const DialogTemplate* const kDialogs[] = {
    &kFileContentTemplate,
    &kExifTemplate,
    &kFileInfoTemplate,
    &kGlossaryTemplate,
    &kFolderPropTemplate,
    &kInboxSetTemplate,
};
const StringResource kStrings[] = {{IDS_SHEET_CAPTION, L"File Property"}};
const ResourceTable kTable = {kDialogs, kStrings};

struct Registration {
    Registration() { AfxRegisterResources(Instance(), &kTable); }
    ~Registration() { AfxUnregisterResources(Instance()); }
    static HINSTANCE Instance() { return AfxGetStaticModuleState()->m_hCurrentInstanceHandle; }
};
const Registration registration;

}  // namespace
