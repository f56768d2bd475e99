#include "ShowFolderProp.h"

#include "DlgFolderProp.h"
#include "platform/afx/ModuleState.h"

extern "C" __attribute__((visibility("default"))) int ShowFolderProp(
    FolderPropRecord* pFolderRecord) {
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    CDlgFolderProp dialog(pFolderRecord, nullptr);
    dialog.DoModal();
    return 1;
}
