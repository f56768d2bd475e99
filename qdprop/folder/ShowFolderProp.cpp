#include "qdprop/ShowFolderProp.h"

#include "DlgFolderProp.h"
#include "platform/afx/ModuleState.h"
#include "qdprop/host/ReadyToShow.h"

extern "C" int ShowFolderProp(FolderPropRecord* pFolderRecord) {
    // Nothing shown is the one case a host must tell from a dialog that was closed.
    if (!ReadyToShow("ShowFolderProp")) {
        return 0;
    }
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    CDlgFolderProp dialog(pFolderRecord, nullptr);
    dialog.DoModal();
    return 1;
}
