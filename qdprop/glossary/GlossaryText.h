// Glossary texts: a multi-valued field held as one string whose entries are joined by "^".
// There is no escaping and nothing is trimmed; an empty text is an empty list, "a^^b" holds an
// empty entry, and a trailing separator adds no entry.
#pragma once

#include <vector>

#include "platform/afx/String.h"

constexpr wchar_t kGlossarySeparator = L'^';

// The entries of `text` in order: every part before a "^" (empty parts included), then the
// rest when it is not empty.
std::vector<CString> SplitGlossary(const CString& text);
// The entries with one "^" between neighbours and none after the last; "" for none.
CString JoinGlossary(const std::vector<CString>& entries);
