// A person's presses on the view's widgets, for the tests of what the keys do through the real
// widgets: Qt Test's key and mouse events sent, under Qt's offscreen platform, to the widget
// that has the focus in the view's window on top.
#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <vector>

#include "platform/afx/Desktop.h"
#include "platform/afx/WindowOperator.h"

namespace keypresses {

// One thing a person does: a key with its modifiers, letters typed, or a click on a control
// (into an edit: it takes the focus).
struct Press {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
    int clickOn = 0;
};
inline Press K(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {key, modifiers, {}};
}
inline Press Alt(char letter) {
    return {static_cast<Qt::Key>(Qt::Key_A + (letter - 'a')), Qt::AltModifier, {}};
}
inline Press Typed(const char* text) { return {Qt::Key_unknown, Qt::NoModifier, QString(text)}; }
inline Press ClickOn(int id) { return {Qt::Key_unknown, Qt::NoModifier, {}, id}; }

// The view as the desktop's agent, made once (a test failure when it cannot be).
CAgent* View();

// Runs `show` with the view as the agent; once the window shows and `before` has run on it,
// the presses are sent to its widgets as Qt Test's events, `after` running after each.
// Returns the focused control's id at the end; a window the presses leave open is ended
// with 0.
int PressOnWidgets(const std::vector<Press>& presses, const std::function<void()>& show,
                   const std::function<void(WindowOperator&)>& before = {},
                   const std::function<void(WindowOperator&)>& after = {});

// Shows the property sheet of the bundled sample (of the test's profile).
void ShowSampleSheet();

}  // namespace keypresses
