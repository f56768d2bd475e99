// Resources as data: dialog templates and string tables, registered per module instance. A
// dialog is created from the template of the current resource module (AfxGetResourceHandle);
// a module that has no such template gives no dialog, as on Windows.
#pragma once

#include <span>

#include "String.h"
#include "platform/win32/WinTypes.h"

enum class ControlKind {
    PushButton,
    DefPushButton,
    OwnerDrawButton,
    CheckBox,
    GroupBox,
    Static,
    Edit,
    ComboBox,
    ListBox,
    DateTimePicker,
};

// One control of a template: position and size in dialog units, extra style bits. A control
// is created visible unless the template marks it hidden (a template without WS_VISIBLE).
struct ControlTemplate {
    int id;
    ControlKind kind;
    const wchar_t* text;
    int x, y, w, h;
    DWORD style;
    bool hidden = false;
};

struct DialogTemplate {
    int id;
    const wchar_t* caption;
    int w, h;  // dialog units
    bool child;
    const wchar_t* font;
    int fontSize;
    std::span<const ControlTemplate> controls;
};

struct StringResource {
    UINT id;
    const wchar_t* text;
};

struct ResourceTable {
    std::span<const DialogTemplate* const> dialogs;
    std::span<const StringResource> strings;
};

// Registers a module's resources for its instance handle; the table must outlive it.
void AfxRegisterResources(HINSTANCE instance, const ResourceTable* table);
void AfxUnregisterResources(HINSTANCE instance);
const DialogTemplate* AfxFindDialogTemplate(HINSTANCE instance, int id);
// Copies string `id` of the module into the buffer (cut to size-1); returns its length, 0 when
// the module has no such string.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
BOOL AfxLoadString(UINT id, CString& text);  // from the current resource module

// Dialog units to pixels with base units 6 x 12; each value converted on its own.
inline int DluToPixelX(int x) { return x * 6 / 4; }
inline int DluToPixelY(int y) { return y * 12 / 8; }
