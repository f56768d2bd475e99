// What each window last painted, and the windows still waiting to be painted.
//
// A window whose contents changed (shown, invalidated, moved, retitled) waits to be painted, as
// in the window system's update region. Painting is deferred until someone looks: every read of
// the record (Items, UpdateWindows) first paints the waiting windows that are visible, through
// the painter that the drawing layer installs, so a reader always sees the current picture.
// Only windows the painter takes (owner-drawn controls) are kept waiting. A paint starts the
// window's record afresh; drawing on a device context of the window appends to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "WindowModel.h"

// One item drawn into a window, in the window's client coordinates.
struct DrawnItem {
    enum class Kind { Line, Text, Bitmap };
    Kind kind = Kind::Line;
    POINT from;             // Line: first point; Text: where the text starts; Bitmap: unused
    POINT to;               // Line: second point, itself not set
    std::wstring text;      // Text
    std::uint32_t color = 0;  // Line: the pen's colour; Text: the text colour (0x00BBGGRR)
    RECT rect;              // Bitmap: where it was drawn
    SIZE source;            // Bitmap: the size of the drawn part of the bitmap in pixels
    // Bitmap: the drawn part's pixels, rows top-down of red, green, blue bytes (source.cx * 3
    // bytes each), shared so that copying the record stays cheap; null when none were given.
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;
};

class CPaintRecord : public WindowObserver {
public:
    // Paints one window: decides whether it takes the window, and if so draws it.
    struct Painter {
        std::function<bool(HWND)> takes;
        std::function<void(HWND)> paint;
    };

    static CPaintRecord& Instance();

    void SetPainter(Painter painter);
    // What the window last drew, after the waiting windows are painted; empty for none.
    const std::vector<DrawnItem>& Items(HWND hwnd);
    // Paints every waiting window that is visible now; the others wait until they are shown.
    void UpdateWindows();

    // For the drawing layer: a paint of the window begins (its record is emptied), an item.
    void BeginPaint(HWND hwnd);
    void Add(HWND hwnd, DrawnItem item);

    void OnWindowChanged(HWND hwnd, WindowChange change) override;

private:
    CPaintRecord();
    ~CPaintRecord() override;
    void MarkWaiting(HWND hwnd, bool withChildren);

    Painter m_painter;
    std::unordered_map<HWND, std::vector<DrawnItem>> m_items;
    std::vector<HWND> m_waiting;  // in the order they became invalid
    std::unordered_set<HWND> m_waitingSet;
    bool m_painting = false;
};
