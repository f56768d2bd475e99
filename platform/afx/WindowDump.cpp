#include "WindowDump.h"

#include <cstdio>

#include "PaintRecord.h"
#include "PropertySheet.h"
#include "platform/win32/DriveNamespace.h"

namespace {

std::string DateText(const SYSTEMTIME& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
    return buffer;
}

std::string PointText(const POINT& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// What an owner-drawn control last drew, one indented line per item.
void DumpDrawn(std::string& out, HWND control) {
    if (control->cls != WindowClass::Button || (control->style & BS_TYPEMASK) != BS_OWNERDRAW) {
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
    if (!visible && !all) {
        return;
    }
    const RECT& r = control->rect;
    std::string text = control->cls == WindowClass::DateTimePicker ? "\"" + DateText(control->time) + "\""
                                                                  : JsonQuote(control->text);
    out += std::to_string(control->id) + " " + win32::Narrow(WindowClassName(control->cls)) + " " +
           text + " @" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
    if (!visible) {
        out += " hidden";
    }
    if ((control->style & WS_DISABLED) != 0) {
        out += " disabled";
    }
    if (control->cls == WindowClass::Button && control->check == BST_CHECKED) {
        out += " checked";
    }
    if (control->cls == WindowClass::Edit && (control->style & ES_READONLY) != 0) {
        out += " readonly";
    }
    if (control->cls == WindowClass::Button && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        out += " default";
    }
    if (control->cls == WindowClass::ListBox || control->cls == WindowClass::ComboBox) {
        out += " items=[";
        for (size_t i = 0; i < control->items.size(); ++i) {
            out += (i != 0 ? "," : "") + JsonQuote(control->items[i]);
        }
        out += "] sel=" + std::to_string(control->curSel);
    }
    if (TopLevelOf(control)->focus == control) {
        out += " focus";
    }
    out += "\n";
    if (visible) {
        DumpDrawn(out, control);
    }
}

}  // namespace

std::string JsonQuote(const std::wstring& text) {
    std::string out = "\"";
    for (char c : win32::Narrow(text)) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string DumpWindow(HWND window, bool all) {
    if (!IsWindow(window)) {
        return std::string();
    }
    // What is shown includes what the waiting windows are about to paint.
    CPaintRecord::Instance().UpdateWindows();
    std::string out;
    switch (window->cls) {
        case WindowClass::PropertySheet: {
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
            HWND page = nullptr;
            for (HWND child : window->children) {
                if (child->cls == WindowClass::Dialog && (child->style & WS_VISIBLE) != 0) {
                    page = child;
                }
            }
            if (tab != nullptr && page != nullptr) {
                out += "page " + std::to_string(tab->curSel) + "\n";
                for (HWND control : page->children) {
                    DumpControl(out, control, all);
                }
            }
            for (HWND control : window->children) {
                if (control->cls != WindowClass::Dialog && control->cls != WindowClass::TabControl) {
                    DumpControl(out, control, all);
                }
            }
            return out;
        }
        case WindowClass::MessageBox:
            out += "messagebox " + JsonQuote(window->text) + "\n";
            break;
        default:
            out += "window " + (window->templateName.empty() ? std::string("-")
                                                             : win32::Narrow(window->templateName)) +
                   " " + JsonQuote(window->text) + "\n";
            break;
    }
    for (HWND control : window->children) {
        DumpControl(out, control, all);
    }
    return out;
}
