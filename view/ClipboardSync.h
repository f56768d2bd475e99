// The desktop model's clipboard kept in step with the system's, both ways: what an edit's
// copy or cut puts there is the system's text at once, and what another program copies is
// what the next paste types (line breaks "\n" on the system's side, "\r\n" in the model).
#pragma once

class QApplication;

namespace view {

// Starts keeping the two in step, once per application; the model's takes the system's text.
void KeepClipboardInStep(QApplication* app);

}  // namespace view
