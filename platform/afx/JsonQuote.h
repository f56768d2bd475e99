// Texts of the model as JSON string literals, as dumps and reports print them.
#pragma once

#include <string>

// A JSON string literal of the text, UTF-8: quotes, backslashes and control characters escaped.
std::string JsonQuote(const std::wstring& text);
