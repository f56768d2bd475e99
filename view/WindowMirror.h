// The widgets of the model's windows. A top-level window gets its widgets when first asked for
// (to be shown or photographed); from then on every notification of the model updates the
// widget of that window at once (text, state, rectangle, items, focus, repaint), and windows
// created inside it get theirs. The widgets hold no state of their own that the model does not
// hold; destroying a window drops its widget.
#pragma once

#include <QPointer>
#include <QWidget>
#include <unordered_map>

#include "WidgetTable.h"
#include "platform/afx/WindowModel.h"

namespace view {

class WindowMirror : public WindowObserver {
public:
    // The mirror of the process; observes the model from its first use on.
    static WindowMirror& Instance();

    // The widget of a top-level window, built with all its children (not shown) on first use.
    QWidget* TopLevel(HWND window);
    // The widget of a window, or null when it has none.
    QWidget* WidgetOf(HWND hwnd) const;
    // The window whose widget is `object` or holds it; null for a widget of no model window.
    HWND WindowOf(const QObject* object) const;
    // The row of the widget table that made the window's widget, or null.
    const WidgetKind* KindOf(HWND hwnd) const;
    // Who runs the person's actions on the widgets (the agent); until one is set, an action
    // is dropped.
    void SetAct(ActFunction act) { m_act = act; }

    void OnWindowChanged(HWND hwnd, WindowChange change) override;

private:
    WindowMirror();
    ~WindowMirror() override;
    void Build(HWND hwnd, QWidget* parent);
    void Sync(HWND hwnd);
    // Names and access keys hang on the other controls of a window (the label beside a field,
    // the letter another caption took): brings those of every control of `top` up to date.
    void Refresh(HWND top);
    // A control inside a group box's frame is the box's child, so that a reader finds it
    // there; the box holds it while shown and enabled (a hidden or disabled box would hide
    // or disable it too), else its model parent does.
    HWND HolderOf(HWND control) const;
    // Where the control's widget stands in the widget it is in, and whether it shows.
    void Place(HWND control, QWidget* widget);
    // Puts each control of the window (and of its children) into its holder.
    void Regroup(HWND window);
    void Drop(HWND hwnd);
    // What the widgets are given: runs the action with the act set now.
    static void Run(const std::function<void(WindowOperator&)>& action);

    struct Entry {
        QPointer<QWidget> widget;
        const WidgetKind* kind = nullptr;
    };
    std::unordered_map<HWND, Entry> m_entries;
    bool m_holdRefresh = false;  // while a window is built or refreshed
    std::unordered_map<const QObject*, HWND> m_windows;
    ActFunction m_act;
};

}  // namespace view
