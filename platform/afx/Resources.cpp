/*
 * Maps each module instance to its resource table and answers template and string lookups by
 * searching that table in order. A module has to be registered before its lookups succeed; an
 * unknown instance or id gives null, which the string functions turn into empty text.
 */
#include "Resources.h"

#include <algorithm>
#include <map>

#include "ModuleState.h"

namespace {

// Built on the first call, so a registration during another source file's static initialization
// finds the map ready.
std::map<HINSTANCE, const ResourceTable*>& Registry() {
    static std::map<HINSTANCE, const ResourceTable*> registry;
    return registry;
}

const StringResource* FindString(HINSTANCE instance, UINT id) {
    const auto it = Registry().find(instance);
    if (it == Registry().end()) {
        return nullptr;
    }
    for (const StringResource& s : it->second->strings) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace

void AfxRegisterResources(HINSTANCE instance, const ResourceTable* table) {
    // Registering the same handle again replaces its table.
    Registry()[instance] = table;
}

void AfxUnregisterResources(HINSTANCE instance) { Registry().erase(instance); }

const DialogTemplate* AfxFindDialogTemplate(HINSTANCE instance, int id) {
    const auto it = Registry().find(instance);
    if (it == Registry().end()) {
        return nullptr;
    }
    for (const DialogTemplate* t : it->second->dialogs) {
        if (t->id == id) {
            return t;
        }
    }
    return nullptr;
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
    const StringResource* s = FindString(instance, id);
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    buffer[0] = 0;
    if (s == nullptr) {
        return 0;
    }
    // The terminator needs one place: with size 4, "Hello" gives n = min(5, 3) = 3 and "Hel" is
    // stored.
    const size_t n = std::min(std::wcslen(s->text), static_cast<size_t>(size - 1));
    std::wmemcpy(buffer, s->text, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

BOOL AfxLoadString(UINT id, CString& text) {
    const StringResource* s = FindString(AfxGetResourceHandle(), id);
    text = s != nullptr ? CString(s->text) : CString();
    return s != nullptr;
}
