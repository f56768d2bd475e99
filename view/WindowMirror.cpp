#include "WindowMirror.h"

#include <QApplication>
#include <QLabel>

#include "AccessibleWindow.h"
#include "FitTip.h"
#include "FocusGuard.h"
#include "WidgetTable.h"
#include "platform/afx/Accessibility.h"
#include "platform/afx/Navigation.h"
#include "platform/afx/WindowClasses.h"

namespace view {

WindowMirror& WindowMirror::Instance() {
    static WindowMirror* mirror = new WindowMirror;  // lives to the end of the process
    return *mirror;
}

namespace {

void DropAction(const std::function<void(WindowOperator&)>&) {}

// Qt's focus leaves a widget that is about to hide or be disabled, so that Qt does not pass it
// on to a control of its own choosing; the model says where it goes.
void LetGoOfFocus(QWidget* widget, bool staysUsable) {
    QWidget* focus = QApplication::focusWidget();
    if (!staysUsable && focus != nullptr && (focus == widget || widget->isAncestorOf(focus))) {
        focus->clearFocus();
    }
}

}  // namespace

WindowMirror::WindowMirror() : m_act(DropAction) {
    AddWindowObserver(this);
    InstallAccessibleWindows();
}

WindowMirror::~WindowMirror() { RemoveWindowObserver(this); }

QWidget* WindowMirror::TopLevel(HWND window) {
    if (!IsWindow(window)) {
        return nullptr;
    }
    if (QWidget* widget = WidgetOf(window); widget != nullptr) {
        return widget;
    }
    Build(window, nullptr);
    return WidgetOf(window);
}

QWidget* WindowMirror::WidgetOf(HWND hwnd) const {
    const auto it = m_entries.find(hwnd);
    return it != m_entries.end() ? it->second.widget.data() : nullptr;
}

HWND WindowMirror::WindowOf(const QObject* object) const {
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        if (const auto it = m_windows.find(o); it != m_windows.end()) {
            return it->second;
        }
    }
    return nullptr;
}

void WindowMirror::Run(const std::function<void(WindowOperator&)>& action) {
    Instance().m_act(action);
}

const WidgetKind* WindowMirror::KindOf(HWND hwnd) const {
    const auto it = m_entries.find(hwnd);
    return it != m_entries.end() ? it->second.kind : nullptr;
}

void WindowMirror::Build(HWND hwnd, QWidget* parent) {
    const WidgetKind& kind = view::KindOf(hwnd);
    QWidget* widget = kind.create(hwnd, parent, Run);
    if (parent != nullptr) {
        widget->setFocusPolicy(FocusPolicyOf(hwnd));
    }
    m_entries[hwnd] = {widget, &kind};
    m_windows[widget] = hwnd;
    // A window's names and letters are brought up to date once, when all of it is built.
    const bool whole = !m_holdRefresh;
    m_holdRefresh = true;
    Sync(hwnd);
    for (HWND child : hwnd->children) {
        Build(child, widget);
    }
    if (whole) {
        m_holdRefresh = false;
        Refresh(TopLevelOf(hwnd));
    }
}

void WindowMirror::Sync(HWND hwnd) {
    const auto it = m_entries.find(hwnd);
    if (it == m_entries.end() || it->second.widget.isNull()) {
        return;
    }
    QWidget* widget = it->second.widget;
    const WidgetKind& kind = *it->second.kind;
    if (hwnd->parent == nullptr) {
        // The model's rectangle of a top-level window is its client area.
        widget->setFixedSize(ModelRect(hwnd).size());
    } else {
        Place(hwnd, widget);
    }
    const bool enabled = (hwnd->style & WS_DISABLED) == 0;
    LetGoOfFocus(widget, enabled);
    widget->setEnabled(enabled);
    kind.sync(hwnd, widget);
    widget->setToolTip(TipForCutText(hwnd, widget));
    if (!m_holdRefresh) {
        Refresh(TopLevelOf(hwnd));
    }
}

HWND WindowMirror::HolderOf(HWND control) const {
    HWND group = GroupOf(control);
    const bool holds = group != nullptr && WidgetOf(group) != nullptr &&
                       (group->style & WS_VISIBLE) != 0 && (group->style & WS_DISABLED) == 0;
    return holds ? group : control->parent;
}

void WindowMirror::Place(HWND control, QWidget* widget) {
    const WidgetKind& kind = *KindOf(control);
    QRect geometry = kind.geometry != nullptr ? kind.geometry(control) : ModelRect(control);
    // Inside a group box the rectangle is the box's, which shares the model's parent.
    if (HWND holder = WindowOf(widget->parentWidget()); holder != control->parent) {
        geometry.translate(-ModelRect(holder).topLeft());
    }
    widget->setGeometry(geometry);
    const bool shown = (control->style & WS_VISIBLE) != 0;
    LetGoOfFocus(widget, shown);
    widget->setVisible(shown);
}

void WindowMirror::Regroup(HWND window) {
    for (HWND control : window->children) {
        QWidget* widget = WidgetOf(control);
        if (widget == nullptr) {
            continue;
        }
        QWidget* holder = WidgetOf(HolderOf(control));
        if (holder != nullptr && widget->parentWidget() != holder) {
            const bool focused = TopLevelOf(control)->focus == control;
            widget->setParent(holder);
            Place(control, widget);
            if (focused && widget->isVisible()) {
                widget->setFocus(Qt::TabFocusReason);
            }
        } else if (holder != nullptr && holder != WidgetOf(control->parent)) {
            Place(control, widget);  // its group box may have moved
        }
        Regroup(control);
    }
}

void WindowMirror::Refresh(HWND top) {
    m_holdRefresh = true;
    Regroup(top);
    // The field each label names: the label's buddy, so that a reader links the two.
    std::unordered_map<HWND, HWND> fieldOf;
    for (const auto& [hwnd, entry] : m_entries) {
        if (!entry.widget.isNull() && TopLevelOf(hwnd) == top) {
            if (HWND label = LabelOf(hwnd); label != nullptr) {
                fieldOf.emplace(label, hwnd);
            }
        }
    }
    for (const auto& [hwnd, entry] : m_entries) {
        if (entry.widget.isNull() || TopLevelOf(hwnd) != top) {
            continue;
        }
        // A label's buddy is the field it names, else the control its letter focuses; it
        // shows its access key only with one.
        auto* label = qobject_cast<QLabel*>(entry.widget.data());
        if (label != nullptr) {
            const auto field = fieldOf.find(hwnd);
            const bool keyed = AccessKeyOf(hwnd) != 0;
            label->setBuddy(field != fieldOf.end() ? WidgetOf(field->second)
                            : keyed                ? WidgetOf(NextTabStop(top, hwnd, false))
                                                   : nullptr);
        }
        const QString name = QString::fromStdWString(AccessibleName(hwnd));
        if (entry.widget->accessibleName() != name) {
            entry.widget->setAccessibleName(name);
        }
        // A caption's letter, and a label's text with its buddy, hang on the other controls.
        if (const auto caption = RowOf(hwnd).caption;
            label != nullptr || (caption != nullptr && caption(hwnd))) {
            entry.kind->sync(hwnd, entry.widget);
        }
    }
    m_holdRefresh = false;
}

void WindowMirror::Drop(HWND hwnd) {
    const auto it = m_entries.find(hwnd);
    if (it == m_entries.end()) {
        return;
    }
    QWidget* widget = it->second.widget;
    m_entries.erase(it);
    if (widget == nullptr) {
        return;
    }
    m_windows.erase(widget);
    // The window may go while one of its widget's own signals is being handled: delete later.
    widget->hide();
    widget->deleteLater();
}

void WindowMirror::OnWindowChanged(HWND hwnd, WindowChange change) {
    switch (change) {
        case WindowChange::Created:
            if (hwnd->parent != nullptr && m_entries.count(hwnd) == 0) {
                if (QWidget* parent = WidgetOf(hwnd->parent); parent != nullptr) {
                    Build(hwnd, parent);
                }
            }
            return;
        case WindowChange::Destroyed:
            Drop(hwnd);
            return;
        case WindowChange::Focus:
            if (QWidget* widget = WidgetOf(hwnd); widget != nullptr && widget->isVisible()) {
                // As Tab moves it, so the style draws the focus on the control that has it
                // (the style marks focus only once the keyboard moved it, and the keys that
                // move it are the model's, which Qt never sees).
                widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                const WidgetKind* kind = KindOf(hwnd);
                if (kind != nullptr && kind->focus != nullptr) {
                    kind->focus(widget);
                } else {
                    widget->setFocus(Qt::TabFocusReason);
                }
            }
            return;
        case WindowChange::Invalidated:
            if (QWidget* widget = WidgetOf(hwnd); widget != nullptr) {
                widget->update();
            }
            return;
        case WindowChange::Text:
        case WindowChange::State:
        case WindowChange::Rect:
        case WindowChange::Items:
            Sync(hwnd);
            return;
    }
}

}  // namespace view
