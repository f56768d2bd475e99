#include "qdprop/ShowFileProp.h"

#include "QDPropApp.h"
#include "ReadyToShow.h"
#include "qdprop/sheet/FilePropSheet.h"

extern "C" int ShowFileProp(CWnd* pParentWnd, FilePropRecord* pRecord, int bAllowMemoEdit) {
    if (!ReadyToShow("ShowFileProp")) {
        return 0;
    }
    // Only the resource handle changes; the rest of the caller's module state stays current.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(QDPropApp().m_hInstance);
    INT_PTR result;
    {
        CFilePropSheet sheet(pRecord, bAllowMemoEdit, pParentWnd);
        result = sheet.DoModal();
        AfxSetResourceHandle(previous);
    }
    return result == IDOK ? 1 : 0;
}
