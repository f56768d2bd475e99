// What the view's tests share: a person who acts on the real widgets (Qt Test's mouse and key
// events) scene by scene as the view's windows come up, the widget of a control by its id, and
// a comparison of every widget with its window's record.
#pragma once

#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>

#include "platform/afx/WindowModel.h"

namespace viewtest {

// The person: each window the view shows (a model window or the real file dialog) gets the
// next scene, run once the window stands. A scene that leaves its window open is ended by the
// watchdog with Cancel and counts as a failure.
class Person : public QObject {
public:
    using Scene = std::function<void(QWidget* window)>;
    Person();
    ~Person() override;
    Person& Then(Scene scene) {
        m_scenes.push_back(std::move(scene));
        return *this;
    }
    size_t ScenesLeft() const { return m_scenes.size(); }
    bool TimedOut() const { return m_timedOut; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::deque<Scene> m_scenes;
    bool m_timedOut = false;
};

// The widget of control `id` of the modal window on top (a sheet's shown page first).
QWidget* Widget(int id);
// A person's left click in the middle of the control.
void ClickOn(int id);
// Clicks the row of a list, the tab of the sheet, or the item of the folder tree with `text`.
void ClickRow(int id, int row);
// Double-clicks the row of a list with `text`.
void DoubleClickRow(int id, const QString& text);
void ClickTab(int index);
// A click on the tree's item of that text (`twice`: a double click), which must be listed.
void ClickTreeItem(int id, const QString& text, bool twice = false);
// Clicks into the edit and types the text key by key.
void TypeInto(int id, const QString& text);

// Compares every widget under the top-level window with its record: geometry, text, enabled
// and visible; each difference is a test failure naming the control.
void CompareWithModel(HWND window);

}  // namespace viewtest
