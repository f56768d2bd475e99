/*
 * Converts between a "^"-joined text and its list of entries, in both directions.
 */
#include "GlossaryText.h"

std::vector<CString> SplitGlossary(const CString& text) {
    std::vector<CString> entries;
    const std::wstring& s = text.Str();
    size_t start = 0;
    // For "a^^b" the separators at 1 and 2 give "a" and "", and start ends at 3.
    for (size_t sep = s.find(kGlossarySeparator); sep != std::wstring::npos;
         sep = s.find(kGlossarySeparator, start)) {
        entries.emplace_back(s.substr(start, sep - start));
        start = sep + 1;
    }
    // "a^^b" still has "b" left here; for "a^" start equals the size, 2, and nothing is added.
    if (start < s.size()) {
        entries.emplace_back(s.substr(start));
    }
    return entries;
}

CString JoinGlossary(const std::vector<CString>& entries) {
    std::wstring joined;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i != 0) {
            joined += kGlossarySeparator;
        }
        joined += entries[i].Str();
    }
    return CString(std::move(joined));
}
