#include "ViewInput.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTreeWidget>

#include "EditText.h"
#include "ViewAgent.h"
#include "WindowMirror.h"
#include "platform/afx/Desktop.h"

namespace view {
namespace {

const char* const kRouteProperty = "qdviewMouseRoute";

bool IsEdit(HWND hwnd) { return IsWindow(hwnd) && hwnd->cls == WindowClass::Edit; }

// The model's caret one character left or right; a line break "\r\n" is one step.
int Step(const std::wstring& text, int at, int direction) {
    if (direction < 0) {
        if (at <= 0) {
            return 0;
        }
        return at >= 2 && text[at - 2] == L'\r' && text[at - 1] == L'\n' ? at - 2 : at - 1;
    }
    const int size = static_cast<int>(text.size());
    if (at >= size) {
        return size;
    }
    return at + 1 < size && text[at] == L'\r' && text[at + 1] == L'\n' ? at + 2 : at + 1;
}

// Keys that only an edit knows: moving the caret, deleting, the clipboard. True when taken.
bool EditKey(WindowOperator& op, HWND edit, const QKeyEvent* event) {
    const int id = edit->id;
    const std::wstring& text = edit->text;
    const int start = edit->anchor;
    const int caret = edit->caret;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int direction = event->key() == Qt::Key_Left ? -1 : 1;
            if (shift) {
                op.SetSelection(id, start, Step(text, caret, direction));
            } else if (start != caret) {
                const int to = direction < 0 ? std::min(start, caret) : std::max(start, caret);
                op.SetSelection(id, to, to);
            } else {
                const int to = Step(text, caret, direction);
                op.SetSelection(id, to, to);
            }
            return true;
        }
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (start == caret) {
                const int other = Step(text, caret, event->key() == Qt::Key_Backspace ? -1 : 1);
                if (other == caret) {
                    return true;
                }
                op.SetSelection(id, std::min(other, caret), std::max(other, caret));
            }
            op.Insert(id, L"");
            return true;
        default:
            break;
    }
    if (ctrl && event->key() == Qt::Key_A) {
        op.SetSelection(id, 0, -1);
        return true;
    }
    if (ctrl && event->key() == Qt::Key_C) {
        const int from = std::min(start, caret);
        const int to = std::max(start, caret);
        QApplication::clipboard()->setText(ShownText(text.substr(from, to - from)));
        return true;
    }
    if (ctrl && event->key() == Qt::Key_V) {
        op.Insert(id, QApplication::clipboard()->text().replace("\n", "\r\n").toStdWString());
        return true;
    }
    return false;
}

// A key press as the model's keys; the window's own rules decide what it does.
void PressKey(WindowOperator& op, const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = (mods & Qt::ControlModifier) != 0;
    if ((mods & Qt::AltModifier) != 0) {
        const QString text = QKeySequence(event->key()).toString();
        if (text.size() == 1 && text[0].isLetterOrNumber()) {
            op.PressMnemonic(text.toLower()[0].unicode());
        }
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            op.PressKey(ctrl ? Key::CtrlEnter : Key::Enter);
            return;
        case Qt::Key_Tab:
            op.PressKey((mods & Qt::ShiftModifier) != 0 ? Key::ShiftTab : Key::Tab);
            return;
        case Qt::Key_Backtab:
            op.PressKey(Key::ShiftTab);
            return;
        case Qt::Key_Escape:
            op.PressKey(Key::Escape);
            return;
        case Qt::Key_Space:
            op.PressKey(Key::Space);
            return;
        case Qt::Key_Up:
            op.PressKey(Key::Up);
            return;
        case Qt::Key_Down:
            op.PressKey(Key::Down);
            return;
        case Qt::Key_Home:
            op.PressKey(Key::Home);
            return;
        case Qt::Key_End:
            op.PressKey(Key::End);
            return;
        default:
            break;
    }
    HWND focus = op.Focused();
    if (!IsEdit(focus)) {
        return;
    }
    if (EditKey(op, focus, event)) {
        return;
    }
    const QString text = event->text();
    if (!ctrl && !text.isEmpty() && text[0].isPrint()) {
        op.Insert(focus->id, text.toStdWString());
    }
}

// The model's caret position under the mouse in an edit widget.
int CaretAt(HWND edit, QWidget* part, const QPoint& at) {
    int shown = 0;
    if (auto* line = qobject_cast<QLineEdit*>(part); line != nullptr) {
        shown = line->cursorPositionAt(at);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(part->parentWidget()); text != nullptr) {
        shown = text->cursorForPosition(at).position();
    }
    return ModelIndex(edit->text, shown);
}

class InputRouter : public QObject {
public:
    using QObject::QObject;

protected:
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
    bool TakeKey(QObject* watched, QEvent* event) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) {
            return false;
        }
        QWidget* window = widget->window();
        HWND hwnd = WindowMirror::Instance().WindowOf(window);
        if (hwnd == nullptr || WindowMirror::Instance().WidgetOf(hwnd) != window) {
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // no Qt shortcut: the model's mnemonics decide
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            Act([key](WindowOperator& op) { PressKey(op, key); });
        }
        return true;
    }

    bool TakeMouse(QObject* watched, QEvent* event) {
        auto* part = qobject_cast<QWidget*>(watched);
        if (part == nullptr || !part->property(kRouteProperty).isValid()) {
            return false;
        }
        const auto route = static_cast<MouseRoute>(part->property(kRouteProperty).toInt());
        HWND hwnd = WindowMirror::Instance().WindowOf(part);
        if (hwnd == nullptr) {
            return false;
        }
        if (event->type() == QEvent::Wheel) {
            // Scrolling a list or a text is only a view; turning a combo, a date or the tabs
            // is a change, which only the model makes.
            return route == MouseRoute::Swallow || route == MouseRoute::Tabs;
        }
        if (route == MouseRoute::Swallow) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const bool press = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseButtonDblClick;
        const bool drag = event->type() == QEvent::MouseMove &&
                          (mouse->buttons() & Qt::LeftButton) != 0;
        if (mouse->button() != Qt::LeftButton && !drag) {
            return true;
        }
        const int id = hwnd->id;
        switch (route) {
            case MouseRoute::List:
                if (press) {
                    const int row = static_cast<QListWidget*>(part->parentWidget())->indexAt(at).row();
                    if (row >= 0) {
                        Act([id, row](WindowOperator& op) { op.Select(id, row); });
                    }
                }
                return true;
            case MouseRoute::Tree:
                if (press) {
                    auto* tree = static_cast<QTreeWidget*>(part->parentWidget());
                    if (QTreeWidgetItem* item = tree->itemAt(at); item != nullptr) {
                        const int index = item->data(0, Qt::UserRole).toInt();
                        Act([id, index](WindowOperator& op) { op.Select(id, index); });
                    }
                }
                return true;
            case MouseRoute::Tabs:
                if (press) {
                    const int tab = static_cast<QTabBar*>(part)->tabAt(at);
                    if (tab >= 0) {
                        Act([tab](WindowOperator& op) { op.ShowPage(tab); });
                    }
                }
                return true;
            case MouseRoute::LineEdit:
            case MouseRoute::TextEdit: {
                const int caret = CaretAt(hwnd, part, at);
                if (event->type() == QEvent::MouseButtonDblClick) {
                    Act([id](WindowOperator& op) { op.SetSelection(id, 0, -1); });
                } else if (press) {
                    m_anchor = caret;
                    Act([id, caret](WindowOperator& op) {
                        if (op.Focused() == nullptr || op.Focused()->id != id) {
                            op.SetFocus(id);
                        }
                        op.SetSelection(id, caret, caret);
                    });
                } else if (drag) {
                    const int anchor = m_anchor;
                    Act([id, anchor, caret](WindowOperator& op) {
                        op.SetSelection(id, anchor, caret);
                    });
                }
                return true;
            }
            case MouseRoute::Swallow:
                return false;
        }
        return false;
    }

    int m_anchor = 0;
};

}  // namespace

void Act(const std::function<void(WindowOperator&)>& action) {
    HWND top = CDesktop::Instance().Top();
    if (IsWindow(top) && !top->modalEnded) {
        try {
            WindowOperator op(top);
            action(op);
        } catch (const OperatorError&) {
            QApplication::beep();
        }
    }
    ViewAgent::Instance().EndFinishedLoops();
}

void RouteMouse(QWidget* part, MouseRoute route) {
    part->setProperty(kRouteProperty, static_cast<int>(route));
}

void InstallInputRouter(QApplication* app) {
    static InputRouter* router = nullptr;
    if (router == nullptr) {
        router = new InputRouter(app);
        app->installEventFilter(router);
    }
}

}  // namespace view
