// A part of a widget that a reader sees as an object of its own but that is no widget and
// holds nothing (a list's row, a tree's row, a tab whose page is not made yet): it hangs
// under its widget's interface, in its widget's window.
#pragma once

#include <QAccessible>

class QWidget;

namespace view {

class AccessibleLeaf : public QAccessibleInterface {
public:
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    void setText(QAccessible::Text kind, const QString& text) override;

protected:
    // The widget the part is of; null once it is gone.
    virtual QWidget* Owner() const = 0;
};

}  // namespace view
