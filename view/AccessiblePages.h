// A sheet's pages as a screen reader finds them: the tabs are a page tab list whose page tabs
// hold their pages' controls. A page that has been shown is itself its tab (named by the
// tab's text, selected while shown); a page not yet made is an empty tab. Pressing a tab, or
// its set-focus action, shows the page through the model, as a click on the tab does.
#pragma once

class QAccessibleInterface;
class QObject;
class QWidget;

namespace view {

// The interface of the tabs' bar or of a page's widget, or null for any other object.
QAccessibleInterface* PageInterface(QObject* object);
// Whether the object is the widget of a sheet's page (it hangs under the tabs, not the sheet).
bool IsPageWidget(const QObject* object);
// Gives Qt's focus to a sheet's tabs (their widget): a reader hears the current page tab take
// it, as a tab bar tells the tab chosen while it has the focus, not the bar as a whole.
void FocusTabs(QWidget* tabs);

}  // namespace view
