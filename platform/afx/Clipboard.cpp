/*
 * Holds one text for the whole process and calls the listener after a change is stored; an equal
 * text stops early, so a listener may write it back without looping.
 */
#include "Clipboard.h"

#include <utility>

Clipboard& Clipboard::Instance() {
    static Clipboard clipboard;
    return clipboard;
}

void Clipboard::SetText(const std::wstring& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    if (m_listener) {
        m_listener();
    }
}

std::function<void()> Clipboard::SetListener(std::function<void()> listener) {
    return std::exchange(m_listener, std::move(listener));
}
