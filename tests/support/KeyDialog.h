// A dialog with what the keyboard's rules are about, for the tests of the keys through the
// window operator and through the view's widgets: a hidden and a disabled button between tab
// stops, labels and a check box with underlined letters, a memo that takes Enter as the
// library's memo boxes do, a multi-line edit that does not, a list, OK and Cancel. It logs the
// notifications a dialog's code would act on, with the state they report.
#pragma once

#include <functional>
#include <string>

#include "platform/afx/Dialog.h"
#include "platform/afx/WindowOperator.h"

namespace keydialog {

constexpr int IDD_KEYS = 77;
constexpr int IDD_PAGE = 78;  // a page of a sheet: an edit, a disabled button, a check box
constexpr int kName = 11, kHidden = 12, kDisabled = 13, kReadOnly = 14, kMemo = 16, kNotes = 17,
              kList = 18;

// The dialog's and the page's templates, as the current resource module's, for a scope.
class Resources {
public:
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

private:
    HINSTANCE m_previous;
};

class CKeyDialog : public CDialog {
public:
    CKeyDialog() : CDialog(IDD_KEYS) {}
    // "click ID [on]", "change ID TEXT", "select ID INDEX", joined by "; ".
    std::string log;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// How the keys left the dialog.
struct Outcome {
    INT_PTR result = 0;  // 0: the keys left the dialog open
    int focus = 0;       // the focused control's id at the end
    std::string log;
};

// Shows the dialog and runs `keys` on it through the window operator (a test failure when the
// agent fails); a dialog the keys leave open is ended with 0.
Outcome PressOnOperator(const std::function<void(WindowOperator&)>& keys);

}  // namespace keydialog
