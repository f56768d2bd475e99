/*
 * Narrows the text first, then escapes it byte by byte between two quotes.
 */
#include "JsonQuote.h"

#include <cstdio>

#include "platform/win32/DriveNamespace.h"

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
