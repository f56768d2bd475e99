/*
 * Writes a window as text by walking the records of the window model. DumpWindow has pending
 * painting done, writes a header that depends on the window's kind and hands the controls to
 * DumpControl. That appends the control's line, then what an owner-drawn button last drew, the
 * lines its class adds, and its child windows by recursion. The helpers append to one string, so
 * the order of the calls is the order of the output.
 */
#include "WindowDump.h"

#include <cstdio>

#include "Navigation.h"
#include "PaintRecord.h"
#include "PropertySheet.h"
#include "WindowClasses.h"
#include "platform/win32/DriveNamespace.h"

namespace {

std::string PointText(const POINT& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// What an owner-drawn control last drew, one indented line per item.
void DumpDrawn(std::string& out, HWND control) {
    if (ButtonTypeOf(control) != ButtonType::OwnerDraw) {
        return;
    }
    for (const DrawnItem& item : CPaintRecord::Instance().Items(control)) {
        switch (item.kind) {
            case DrawnItem::Kind::Line:
                out += "  line " + PointText(item.from) + " " + PointText(item.to) + "\n";
                break;
            case DrawnItem::Kind::Text:
                out += "  text " + PointText(item.from) + " " + JsonQuote(item.text) + "\n";
                break;
            case DrawnItem::Kind::Bitmap: {
                // The rectangle is stored as edges but printed as a corner and a size: left 10,
                // top 5, right 42, bottom 21 become @10,5,32,16.
                const RECT& r = item.rect;
                out += "  bitmap @" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                       std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top) +
                       " " + std::to_string(item.source.cx) + "x" + std::to_string(item.source.cy) +
                       "\n";
                break;
            }
        }
    }
}

void DumpControl(std::string& out, HWND control, bool all) {
    const bool visible = (control->style & WS_VISIBLE) != 0;
    // Returning here drops the control's children as well, even those whose own visible bit is
    // set.
    if (!visible && !all) {
        return;
    }
    const RECT& r = control->rect;
    const WindowClassRow& row = RowOf(control);
    const std::string text =
        row.dumpText != nullptr ? row.dumpText(control) : JsonQuote(control->text);
    out += std::to_string(control->id) + " " + win32::Narrow(WindowClassName(control->cls)) + " " +
           text + " @" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
    if (!visible) {
        out += " hidden";
    }
    if ((control->style & WS_DISABLED) != 0) {
        out += " disabled";
    }
    if (row.dumpWords != nullptr) {
        out += row.dumpWords(control);
    }
    if (const wchar_t key = AccessKeyOf(control); key != 0) {
        out += " alt=" + std::string(1, static_cast<char>(key));
    }
    // This is the focus its top-level window remembers, not the one GetFocus answers, so a window
    // in the background still shows where its focus is.
    if (TopLevelOf(control)->focus == control) {
        out += " focus";
    }
    out += "\n";
    // With `all`, a hidden control gets its own line and nothing below it: no drawn items, no
    // class lines, no children.
    if (!visible) {
        return;
    }
    DumpDrawn(out, control);
    if (row.dumpLines != nullptr) {
        out += row.dumpLines(control);
    }
    // A control's own windows (a tree's label editor) follow it.
    for (HWND child : control->children) {
        DumpControl(out, child, all);
    }
}

}  // namespace

std::string DumpWindow(HWND window, bool all) {
    if (!IsWindow(window)) {
        return std::string();
    }
    // What is shown includes what the waiting windows are about to paint.
    CPaintRecord::Instance().UpdateWindows();
    std::string out;
    switch (RowOf(window).kind) {
        case WindowKind::PropertySheet: {
            out += "sheet " + JsonQuote(window->text) + "\n";
            HWND tab = GetDlgItem(window, AFX_IDC_TAB_CONTROL);
            out += "tabs";
            if (tab != nullptr) {
                for (const std::wstring& t : tab->items) {
                    out += " " + JsonQuote(t);
                }
                if (window->focus == tab) {
                    out += " focus";
                }
            }
            out += "\n";
            // The page number is the selected tab, so without a tab control neither the page line
            // nor the page's controls are written.
            if (HWND page = ShownPage(window); tab != nullptr && page != nullptr) {
                out += "page " + std::to_string(tab->curSel) + "\n";
                for (HWND control : page->children) {
                    DumpControl(out, control, all);
                }
            }
            for (HWND control : window->children) {
                // The shown page and the tabs have been written above. Other pages must be kept
                // out too, or `all` would list them as hidden controls.
                if (!IsPage(control) && control != tab) {
                    DumpControl(out, control, all);
                }
            }
            // Leaving from inside the case keeps the loop at the end, which serves the other
            // kinds, from listing the sheet's children again.
            return out;
        }
        case WindowKind::MessageBox:
            out += "messagebox " + JsonQuote(window->text) + "\n";
            break;
        case WindowKind::Frame:
        case WindowKind::Dialog:
        case WindowKind::FileDialog:
        case WindowKind::Tabs:
        case WindowKind::Control:
            // A window without a template name gets a dash in its place, so the caption stays the
            // third field: window - "Caption".
            out += "window " +
                   (window->templateName.empty() ? std::string("-")
                                                 : win32::Narrow(window->templateName)) +
                   " " + JsonQuote(window->text) + "\n";
            break;
    }
    for (HWND control : window->children) {
        DumpControl(out, control, all);
    }
    return out;
}
