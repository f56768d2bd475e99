/*
 * Walks a table of keys and writes each loaded text to the window itself or to one of its
 * controls; an id without a control is skipped.
 */
#include "LocalizedTexts.h"

#include "siblings/hostkit/Hostkit.h"

void LoadLocalizedTexts(CWnd& window, std::span<const LocalizedText> texts) {
    wchar_t buffer[kQdcBufferSize] = {};
    for (const LocalizedText& t : texts) {
        QDC_LoadStringFromFile(buffer, t.section, t.key, 0);
        if (t.id == 0) {
            window.SetWindowText(buffer);
        } else if (CWnd* control = window.GetDlgItem(t.id); control != nullptr) {
            control->SetWindowText(buffer);
        }
    }
}
