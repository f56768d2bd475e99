/*
 * Shows an exception's text to the user and words the message of a failed file operation.
 */
#include "Exception.h"

#include "Desktop.h"

int CException::ReportError(UINT style) const { return AfxMessageBox(m_message, style); }

// The base is built first, so the message reads fileName before it is moved away.
CFileException::CFileException(int cause, CString fileName)
    : CException(CString::Formatted(L"An error occurred while accessing %ls.",
                                    static_cast<LPCTSTR>(fileName))),
      m_cause(cause),
      m_strFileName(std::move(fileName)) {}
