#include "PaintRecord.h"

#include <algorithm>

CPaintRecord& CPaintRecord::Instance() {
    static CPaintRecord record;
    return record;
}

CPaintRecord::CPaintRecord() { AddWindowObserver(this); }

CPaintRecord::~CPaintRecord() { RemoveWindowObserver(this); }

void CPaintRecord::SetPainter(Painter painter) { m_painter = std::move(painter); }

const std::vector<DrawnItem>& CPaintRecord::Items(HWND hwnd) {
    UpdateWindows();
    static const std::vector<DrawnItem> kNone;
    const auto it = m_items.find(hwnd);
    return it != m_items.end() ? it->second : kNone;
}

void CPaintRecord::UpdateWindows() {
    // A paint may invalidate other windows (or itself); those are painted in the same pass,
    // but a window is painted at most once per pass so that a handler that invalidates what it
    // draws cannot loop.
    if (m_painting || !m_painter.paint) {
        return;
    }
    m_painting = true;
    std::unordered_set<HWND> painted;
    while (true) {
        const auto next = std::find_if(m_waiting.begin(), m_waiting.end(), [&](HWND w) {
            return IsWindowVisible(w) && painted.count(w) == 0;
        });
        if (next == m_waiting.end()) {
            break;
        }
        HWND hwnd = *next;
        m_waiting.erase(next);
        m_waitingSet.erase(hwnd);
        painted.insert(hwnd);
        m_painter.paint(hwnd);
    }
    m_painting = false;
}

void CPaintRecord::BeginPaint(HWND hwnd) {
    if (IsWindow(hwnd)) {
        m_items[hwnd].clear();
    }
}

void CPaintRecord::Add(HWND hwnd, DrawnItem item) {
    if (IsWindow(hwnd)) {
        m_items[hwnd].push_back(std::move(item));
    }
}

void CPaintRecord::MarkWaiting(HWND hwnd, bool withChildren) {
    if (m_painter.takes && m_painter.takes(hwnd) && m_waitingSet.insert(hwnd).second) {
        m_waiting.push_back(hwnd);
    }
    if (withChildren) {
        for (HWND child : hwnd->children) {
            MarkWaiting(child, true);
        }
    }
}

void CPaintRecord::OnWindowChanged(HWND hwnd, WindowChange change) {
    switch (change) {
        case WindowChange::Destroyed:
            m_items.erase(hwnd);
            if (m_waitingSet.erase(hwnd) != 0) {
                m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), hwnd),
                                m_waiting.end());
            }
            return;
        case WindowChange::Created:
        case WindowChange::Text:
        case WindowChange::Invalidated:
        case WindowChange::Focus:  // an owner-drawn button draws its focus
            MarkWaiting(hwnd, false);
            return;
        case WindowChange::State:
        case WindowChange::Rect:
            // Shown, hidden or moved: the window and everything inside it is drawn again.
            MarkWaiting(hwnd, true);
            return;
        case WindowChange::Items:
            return;
    }
}
