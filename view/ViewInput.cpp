/*
 * Qt key and mouse events are caught in one event filter on the application and turned into calls
 * on a WindowOperator, which Act supplies. A key is first looked up in a table of key and modifier
 * pairs; what the table lacks may still be an Alt mnemonic or typed text for the focused edit. A
 * mouse event is reduced to a kind and a position, then handed to the handler of the window's row
 * in the widget table. The filter's result tells Qt whether the widget still gets the event.
 */
#include "ViewInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ViewAgent.h"
#include "WidgetTable.h"
#include "WindowMirror.h"
#include "platform/afx/WindowClasses.h"

namespace view {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

struct KeyRow {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    Key key;
};

// Modifiers must match exactly, so each combination needs its own row. Shift+Tab is listed under
// both Tab and Backtab because Qt normally reports it as Backtab.
const KeyRow kKeyRows[] = {
    {Qt::Key_Return, kNone, Key::Enter},        {Qt::Key_Enter, kNone, Key::Enter},
    {Qt::Key_Return, kCtrl, Key::CtrlEnter},    {Qt::Key_Enter, kCtrl, Key::CtrlEnter},
    {Qt::Key_Tab, kNone, Key::Tab},             {Qt::Key_Tab, kShift, Key::ShiftTab},
    {Qt::Key_Backtab, kShift, Key::ShiftTab},   {Qt::Key_Backtab, kNone, Key::ShiftTab},
    {Qt::Key_Escape, kNone, Key::Escape},       {Qt::Key_Space, kNone, Key::Space},
    {Qt::Key_Up, kNone, Key::Up},               {Qt::Key_Down, kNone, Key::Down},
    {Qt::Key_Down, kAlt, Key::AltDown},         {Qt::Key_Home, kNone, Key::Home},
    {Qt::Key_End, kNone, Key::End},             {Qt::Key_Home, kShift, Key::ShiftHome},
    {Qt::Key_End, kShift, Key::ShiftEnd},       {Qt::Key_Left, kNone, Key::Left},
    {Qt::Key_Right, kNone, Key::Right},         {Qt::Key_Left, kShift, Key::ShiftLeft},
    {Qt::Key_Right, kShift, Key::ShiftRight},   {Qt::Key_Left, kCtrl, Key::CtrlLeft},
    {Qt::Key_Right, kCtrl, Key::CtrlRight},     {Qt::Key_Backspace, kNone, Key::Backspace},
    {Qt::Key_Delete, kNone, Key::Delete},       {Qt::Key_A, kCtrl, Key::CtrlA},
    {Qt::Key_C, kCtrl, Key::CtrlC},             {Qt::Key_X, kCtrl, Key::CtrlX},
    {Qt::Key_V, kCtrl, Key::CtrlV},             {Qt::Key_Tab, kCtrl, Key::CtrlTab},
    {Qt::Key_Backtab, kCtrl | kShift, Key::CtrlShiftTab},
    {Qt::Key_Tab, kCtrl | kShift, Key::CtrlShiftTab},
    {Qt::Key_PageDown, kCtrl, Key::CtrlPageDown}, {Qt::Key_PageUp, kCtrl, Key::CtrlPageUp},
};

// A key press as the model's keys, letters and mnemonics; the window's rules decide what it
// does.
void PressKey(WindowOperator& op, const QKeyEvent& event) {
    // The table goes first: a plain space is sent as Key::Space, while Shift+Space has no row and
    // reaches Insert below as text.
    if (const std::optional<Key> key = ModelKey(event); key) {
        op.PressKey(*key);
        return;
    }
    const Qt::KeyboardModifiers mods = event.modifiers() & (kShift | kCtrl | kAlt);
    // Alt combinations end here even when they name no mnemonic, so they never insert text.
    if ((mods & kAlt) != 0) {
        // The name comes from the key code, not the typed text: Alt+F gives "F" and is sent as
        // 'f', while Alt+F1 gives "F1", two characters, and is dropped.
        const QString text = QKeySequence(event.key()).toString();
        if (text.size() == 1 && text[0].isLetterOrNumber()) {
            op.PressMnemonic(text.toLower()[0].unicode());
        }
        return;
    }
    HWND focus = op.Focused();
    const QString text = event.text();
    // Testing the first character keeps out control characters, such as the carriage return that
    // Shift+Return carries.
    if (focus != nullptr && RowOf(focus).typable && (mods & kCtrl) == 0 && !text.isEmpty() &&
        text[0].isPrint()) {
        op.Insert(focus->id, text.toStdWString());
    }
}

MouseInput::Kind KindOf(const QEvent& event, const QMouseEvent& mouse) {
    switch (event.type()) {
        case QEvent::MouseButtonDblClick:
            return mouse.button() == Qt::LeftButton ? MouseInput::Kind::DoubleClick
                                                    : MouseInput::Kind::OtherButton;
        case QEvent::MouseButtonPress:
            return mouse.button() == Qt::LeftButton ? MouseInput::Kind::Press
                                                    : MouseInput::Kind::OtherButton;
        case QEvent::MouseMove:
            // A move event has no button of its own, so the held buttons tell a drag from a plain
            // move.
            return (mouse.buttons() & Qt::LeftButton) != 0 ? MouseInput::Kind::Drag
                                                           : MouseInput::Kind::OtherButton;
        default:
            return mouse.button() == Qt::LeftButton ? MouseInput::Kind::Release
                                                    : MouseInput::Kind::OtherButton;
    }
}

class InputRouter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true ends the event here; false lets it go on to the widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return TakeKey(watched, event);
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease:
            case QEvent::Wheel:
                return TakeMouse(watched, event);
            default:
                return false;
        }
    }

private:
    // Keys of a model window go to the model; a window of Qt's own (a combo's list, a
    // calendar, the file dialog) keeps its keys until it closes with a choice.
    static bool TakeKey(QObject* watched, QEvent* event) {
        // Key events also pass through objects that are no widgets, such as QWindow; those go on
        // untouched.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) {
            return false;
        }
        QWidget* window = widget->window();
        HWND hwnd = WindowMirror::Instance().WindowOf(window);
        // The lookup must lead back to this very window; one that is not itself the widget
        // mirrored for the HWND keeps its keys.
        if (hwnd == nullptr || WindowMirror::Instance().WidgetOf(hwnd) != window) {
            return false;
        }
        // Once the override is accepted, Qt sends the same key as a KeyPress, and only that one
        // acts on the model.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // no Qt shortcut: the model's mnemonics decide
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            Act([key](WindowOperator& op) { PressKey(op, *key); });
        }
        // Releases and presses that meant nothing to the model are consumed too.
        return true;
    }

    // The mouse on a routed part is its row's.
    static bool TakeMouse(QObject* watched, QEvent* event) {
        auto* part = qobject_cast<QWidget*>(watched);
        if (part == nullptr || !IsMouseRouted(part)) {
            return false;
        }
        HWND hwnd = WindowMirror::Instance().WindowOf(part);
        const WidgetKind* kind = WindowMirror::Instance().KindOf(hwnd);
        if (kind == nullptr || kind->mouse == nullptr) {
            return false;
        }
        MouseInput input{MouseInput::Kind::Wheel, {}};
        // A wheel event is no QMouseEvent, so it must not reach the cast; its input keeps a
        // default position.
        if (event->type() != QEvent::Wheel) {
            const auto& mouse = *static_cast<QMouseEvent*>(event);
            input = {KindOf(*event, mouse), mouse.position().toPoint()};
        }
        // The position is relative to the part, as the handlers' hit tests expect. Their result
        // decides what Qt sees: a list returns false for the wheel and still scrolls, the tabs
        // return true and stay put.
        return kind->mouse(hwnd, part, input, Act);
    }
};

}  // namespace

std::optional<Key> ModelKey(const QKeyEvent& event) {
    // The mask drops other flags such as the keypad's, so Enter on the number pad still matches
    // its row without modifiers.
    const Qt::KeyboardModifiers mods = event.modifiers() & (kShift | kCtrl | kAlt);
    for (const KeyRow& row : kKeyRows) {
        if (row.qtKey == event.key() && row.modifiers == mods) {
            return row.key;
        }
    }
    return std::nullopt;
}

void InstallInputRouter(QApplication* app) {
    // The static pointer keeps repeated calls from installing a second filter; the application is
    // the router's parent and deletes it.
    static InputRouter* router = nullptr;
    if (router == nullptr) {
        router = new InputRouter(app);
        app->installEventFilter(router);
    }
}

}  // namespace view
