/*
 * Implements formatting, searching, slicing and case changes over one std::wstring. Formatting
 * rewrites the conversions first and then retries with growing buffers. Positions are int with -1
 * for not found, so arguments are checked before they become size_t.
 */
#include "String.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// glibc's wide printf reads "%s" as a narrow string; the framework's is wide, so rewrite it.
std::wstring WideConversions(LPCTSTR format) {
    std::wstring out;
    for (const wchar_t* p = format; *p != 0; ++p) {
        out += *p;
        if (*p != L'%') {
            continue;
        }
        ++p;
        if (*p == L'%') {
            out += *p;
            continue;
        }
        // The end is tested first because wcschr also matches the terminating null.
        while (*p != 0 && std::wcschr(L"-+ #0123456789.*", *p) != nullptr) {
            out += *p++;
        }
        if (*p == 0) {
            break;
        }
        // "%-10s" becomes "%-10ls". In "%ls" the letter after the flags is l, so it is copied
        // unchanged and the s follows as plain text.
        if (*p == L's' || *p == L'c') {
            out += L'l';
        }
        out += *p;
    }
    return out;
}

std::wstring FormatV(LPCTSTR format, va_list args) {
    const std::wstring fmt = WideConversions(format);
    std::vector<wchar_t> buffer(128);
    // vswprintf returns a negative value both for a short buffer and for an encoding error, so the
    // size grows fourfold from 128 until a limit tells them apart.
    for (;;) {
        va_list copy;
        // Each attempt consumes its argument list, so a retry needs a fresh copy.
        va_copy(copy, args);
        const int n = std::vswprintf(buffer.data(), buffer.size(), fmt.c_str(), copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buffer.size()) {
            return std::wstring(buffer.data(), static_cast<size_t>(n));
        }
        if (buffer.size() > (1u << 24)) {
            return std::wstring();  // an encoding error, not a length problem
        }
        buffer.resize(buffer.size() * 4);
    }
}

}  // namespace

void CString::Format(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    // The result is complete before m_s changes, so an argument may point into this string's own
    // text.
    m_s = FormatV(format, args);
    va_end(args);
}

CString CString::Formatted(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    CString result(FormatV(format, args));
    va_end(args);
    return result;
}

int CString::Find(wchar_t c, int start) const {
    if (start < 0 || start > GetLength()) {
        return -1;
    }
    const size_t pos = m_s.find(c, static_cast<size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCTSTR sub, int start) const {
    // A start equal to the length is allowed; an empty sub is then found at that position.
    if (sub == nullptr || start < 0 || start > GetLength()) {
        return -1;
    }
    const size_t pos = m_s.find(sub, static_cast<size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t c) const {
    const size_t pos = m_s.rfind(c);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int count) const {
    if (count <= 0) {
        return CString();
    }
    return CString(m_s.substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    // A negative first moves to 0 without shortening count: Mid(-2, 3) gives the first three
    // characters.
    if (first < 0) {
        first = 0;
    }
    if (first >= GetLength() || count <= 0) {
        return CString();
    }
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0) {
        return CString();
    }
    // Without this the unsigned subtraction below would wrap for a count above the length.
    if (count >= GetLength()) {
        return *this;
    }
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(count)));
}

void CString::MakeLower() {
    for (wchar_t& c : m_s) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
}

void CString::MakeUpper() {
    for (wchar_t& c : m_s) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
}

CString& CString::TrimRight(wchar_t c) {
    while (!m_s.empty() && m_s.back() == c) {
        m_s.pop_back();
    }
    return *this;
}

// Compares lower-cased copies, leaving both operands unchanged; a null other counts as empty.
int CString::CompareNoCase(LPCTSTR other) const {
    CString a(*this);
    CString b(other);
    a.MakeLower();
    b.MakeLower();
    return a.m_s.compare(b.m_s);
}
