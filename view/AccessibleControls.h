// List boxes, combo boxes and check boxes as a screen reader finds them, with what Qt's own
// interfaces of them lack: a set-focus action (the model's, through the focus guard), the
// window the model says names a list or combo (labelled-by) and the fields a check box names
// (label-for), and a combo's list opened and closed by the model (Press, ShowMenu: Alt+Down
// and Escape on it). A list's rows are its items: selected as the model has them, and Press
// on one selects it as a click does. A check box toggles through the model, as a click does.
#pragma once

class QAccessibleInterface;
class QObject;

namespace view {

// The interface of a list box's, combo box's, check box's or single-line edit's widget
// (AccessibleLineEdit.h), or null for any other object.
QAccessibleInterface* ControlInterface(QObject* object);

}  // namespace view
