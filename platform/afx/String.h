// CString: the framework's wide string, a value type over std::wstring. Converts to LPCTSTR for
// calls that take a C string; the pointer is valid until the string is next changed.
#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "platform/win32/WinTypes.h"

class CString {
public:
    CString() = default;
    CString(LPCTSTR text) : m_s(text != nullptr ? text : L"") {}  // NOLINT: implicit as usual
    CString(std::wstring text) : m_s(std::move(text)) {}          // NOLINT
    CString(std::wstring_view text) : m_s(text) {}                // NOLINT
    CString(wchar_t c, int count) : m_s(count > 0 ? count : 0, c) {}

    operator LPCTSTR() const { return m_s.c_str(); }  // NOLINT
    LPCTSTR GetString() const { return m_s.c_str(); }
    const std::wstring& Str() const { return m_s; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    wchar_t GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
    wchar_t operator[](int i) const { return GetAt(i); }

    // printf-style formatting with the C library's wide rules: "%d", "%4.1f", "%.4d"; a wide
    // string argument is "%ls" (or "%s", which is read as wide here).
    void Format(LPCTSTR format, ...);
    static CString Formatted(LPCTSTR format, ...);

    int Find(wchar_t c, int start = 0) const;
    int Find(LPCTSTR sub, int start = 0) const;
    int ReverseFind(wchar_t c) const;
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    void MakeLower();
    void MakeUpper();
    CString& TrimRight(wchar_t c);
    int CompareNoCase(LPCTSTR other) const;

    CString& operator+=(const CString& other) {
        m_s += other.m_s;
        return *this;
    }
    CString& operator+=(LPCTSTR other) {
        m_s += other != nullptr ? other : L"";
        return *this;
    }
    CString& operator+=(wchar_t c) {
        m_s += c;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, LPCTSTR b) { return a += b; }
    friend CString operator+(LPCTSTR a, const CString& b) { return CString(a) += b; }
    friend CString operator+(CString a, wchar_t b) { return a += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.m_s == (b ? b : L""); }
    friend auto operator<=>(const CString& a, const CString& b) { return a.m_s <=> b.m_s; }

private:
    std::wstring m_s;
};
