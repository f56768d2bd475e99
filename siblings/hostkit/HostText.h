// Texts of the host's string file for the host's own windows (the recorder, the mail-folder
// chooser), each with the English text that stands when the string file lacks its key.
#pragma once

#include <string>

// The key's text of the section; `english` when the string file has no such key or an empty
// text for it.
std::wstring HostText(const wchar_t* section, const wchar_t* key, const wchar_t* english);

// The text with its first "%s" replaced by `value`, as text: a string file is outside input, so
// it is never used as a format.
std::wstring WithValue(std::wstring text, const std::wstring& value);
