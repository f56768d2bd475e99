// The framework's exceptions. Thrown by value and caught as const CException&; the window
// procedure catches any that escape a handler and reports it to the user with ReportError, as
// the framework does, so a failing handler ends but the window stays usable.
#pragma once

#include <string>

#include "String.h"

class CException {
public:
    explicit CException(CString message) : m_message(std::move(message)) {}
    virtual ~CException() = default;
    const CString& Message() const { return m_message; }
    // Shows the standard error message box with this exception's text.
    virtual int ReportError(UINT style = 0x30 /* MB_ICONEXCLAMATION */) const;

private:
    CString m_message;
};

// An argument outside what an operation accepts (a date the calendar cannot hold, ...).
class CInvalidArgException : public CException {
public:
    using CException::CException;
};

// A file operation that failed; m_cause is the framework's cause code, m_strFileName the file.
class CFileException : public CException {
public:
    enum Cause { none = 0, genericException, fileNotFound, badPath, tooManyOpenFiles,
                 accessDenied, invalidFile, removeCurrentDir, directoryFull, badSeek,
                 hardIO, sharingViolation, lockViolation, diskFull, endOfFile };
    CFileException(int cause, CString fileName);
    int m_cause;
    CString m_strFileName;
};
