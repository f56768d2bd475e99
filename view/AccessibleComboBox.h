// What a screen reader gets of a combo box of the model's windows. Qt's own interface names a
// combo box on this desktop by its current item, so the name changes with every choice and
// the field's label is lost; this one keeps the name the model gives (the label of its field)
// and tells the item as the combo's value, with the list of items as its one child, as Qt's.
#pragma once

namespace view {

// Installs the interface factory once; later calls do nothing.
void InstallAccessibleComboBoxes();

}  // namespace view
