// A screen reader for the tests of what the view tells one: Qt's platform interface is told
// that a reader listens (Qt tells its accessibility events only then), and Qt's update handler
// takes its events to the test.
#pragma once

#include <QAccessible>
#include <functional>

namespace keypresses {

// Says that a reader listens, or no longer does (a test failure when Qt has no platform
// interface for readers).
void ListenAsAReader(bool listens = true);

// While it lives, each accessibility event Qt tells goes to `hear`, and no further (one at a
// time).
class HeardEvents {
public:
    explicit HeardEvents(std::function<void(QAccessibleEvent*)> hear);
    ~HeardEvents();
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

private:
    static void Hear(QAccessibleEvent* event);

    std::function<void(QAccessibleEvent*)> m_hear;
    QAccessible::UpdateHandler m_previous;
    static inline HeardEvents* s_hearing = nullptr;
};

}  // namespace keypresses
