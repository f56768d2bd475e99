/*
 * Switches Qt's accessibility on or off, and passes its update events through one static handler
 * to the living object's callback.
 */
#include "ReaderListens.h"

#include <gtest/gtest.h>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <utility>

#include "WidgetPresses.h"

namespace keypresses {

void ListenAsAReader(bool listens) {
    ASSERT_NE(View(), nullptr);
    QPlatformAccessibility* accessibility =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(accessibility, nullptr);
    accessibility->setActive(listens);
}

HeardEvents::HeardEvents(std::function<void(QAccessibleEvent*)> hear)
    : m_hear(std::move(hear)), m_previous(QAccessible::installUpdateHandler(Hear)) {
    // Qt's handler is a plain function with no context, so Hear finds its object here.
    s_hearing = this;
}

HeardEvents::~HeardEvents() {
    QAccessible::installUpdateHandler(m_previous);
    s_hearing = nullptr;
}

void HeardEvents::Hear(QAccessibleEvent* event) {
    // Still null for an event between the handler's installation and the constructor's body; it is
    // dropped.
    if (s_hearing != nullptr) {
        s_hearing->m_hear(event);
    }
}

}  // namespace keypresses
